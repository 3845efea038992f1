#pragma once
// The fixed furniture of the main window: toolbar and menus, as one table the
// window is built from. The tab sheets and their contents live in pages/.
#include <QList>
#include <QString>

struct FurnitureRow {
    enum Kind { ToolButton, Menu, MenuEntry, Group, Radio };
    const char *name;
    Kind kind;
    const char *parent;    // menu of an entry, group of a radio button; "" otherwise
    const char *chinese;
    const char *english;   // "" = the same in both languages
    const char *hintCn;    // hover hint
    const char *hintEn;
    bool enabled;
    bool visible;
};

const QList<FurnitureRow> &WindowFurniture();
const FurnitureRow *FindFurniture(const QString &name);
