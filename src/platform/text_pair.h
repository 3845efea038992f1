#pragma once
// One user-visible text in both languages, as the text tables hold it.
#include <QString>

struct TextPair {
    const char *cn;
    const char *en;

    QString pick(bool chinese) const { return QString::fromUtf8(chinese ? cn : en); }
};
