/*
 * Builds the device's 7B 90 search answer and splits its "hardware,software" text into two version
 * strings, which can be narrowed to the part in parentheses.
 */
#include "protocol/search_reply.h"
#include "protocol/frames.h"

QByteArray BuildSearchReply(const QByteArray &text)
{
    // The text is cut before its size is written, so the two length bytes always match the bytes
    // that follow: 70000 bytes of text give FF FF and 65535 bytes.
    const QByteArray body = text.left(0xFFFF);
    QByteArray f;
    f.append(char(0x7B)).append(char(Cmd::SearchReply));
    f.append(char((body.size() >> 8) & 0xFF)).append(char(body.size() & 0xFF));
    f.append(body).append(char(0x7C));
    return f;
}

QString ParenthesisPart(const QString &text)
{
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = text.indexOf(QLatin1Char(')'));
    // A ")" before the first "(", as in ")a(b)", counts as no pair.
    if (open < 0 || close < 0 || close < open)
        return QString();
    return text.mid(open + 1, close - open - 1);
}

SearchVersions SplitSearchText(const QString &text, bool whole)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    SearchVersions v;
    v.hardware = comma < 0 ? QString() : text.left(comma);
    v.software = comma < 0 ? text : text.mid(comma + 1);
    if (!whole) {
        v.hardware = ParenthesisPart(v.hardware);
        v.software = ParenthesisPart(v.software);
    }
    return v;
}
