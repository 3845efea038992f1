#pragma once
// The tool bar's icons, drawn as lines in the palette's text colour at whatever
// size is asked: crisp at any scale, the same under every desktop theme, and no
// image file or icon theme is read before the window first paints.
#include <QIcon>
#include <QString>

// The icon of a tool button by its name ("SpeedButton9"); a null icon for others.
// "SearchStop" is the search button's icon while a search runs.
QIcon ToolIcon(const QString &name);
