/*
 * Converts texts to and from UCS-2 hex, four hex digits for each code unit.
 */
#include "protocol/ucs2_text.h"
#include "protocol/comm_fun.h"

namespace {
bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
} // namespace

QByteArray TextToUcs2Hex(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 4);
    for (QChar unit : text)
        out.append(TCommFun::IntToHex(unit.unicode(), 2));
    return out;
}

QString Ucs2HexToText(const QByteArray &hex)
{
    QString out;
    // Walking back from the end keeps the groups aligned to the right: "1230041" gives "A" and
    // drops the leading "123".
    for (qsizetype end = hex.size(); end >= 4; end -= 4) {
        const QByteArray group = hex.mid(end - 4, 4);
        bool valid = true;
        for (char c : group)
            valid = valid && isHexDigit(c);
        if (valid)
            out.prepend(QChar(char16_t(TCommFun::HexToInt(group))));
    }
    return out;
}
