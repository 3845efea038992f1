#pragma once
// UCS-2 hex: a text as its UTF-16 code units, four upper-case hex digits each
// ("A" is 0041, "中" is 4E2D). SMS texts, the device name and the alarm messages of
// type "USC2" travel this way.
#include <QByteArray>
#include <QString>

// Every code unit in order as four digits; a character outside the basic plane
// gives its two surrogate units. An empty text gives "".
QByteArray TextToUcs2Hex(const QString &text);

// Groups of four digits taken from the right, each one code unit; digits left over
// at the front (fewer than four) are ignored and a group holding anything but hex
// digits is skipped.
QString Ucs2HexToText(const QByteArray &hex);
