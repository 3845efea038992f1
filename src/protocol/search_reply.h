#pragma once
// The search exchange on the serial line: the tool sends ten equal bytes (0xAA for
// a DTU, 0xBB for an SMS modem); the device answers 7B 90 length(2) text 7C, where
// the text is "hardware,software" in the device's code page.
#include <QByteArray>
#include <QString>

namespace SearchWire {
constexpr int RequestLength = 10;
constexpr quint8 DtuByte = 0xAA;
constexpr quint8 SmsModemByte = 0xBB;
}

// 7B 90, the text's byte count as two bytes (high first), the text, 7C. A text
// longer than the length field can carry is cut at 65535 bytes.
QByteArray BuildSearchReply(const QByteArray &text);

struct SearchVersions {
    QString hardware;
    QString software;
};

// Hardware is the text before its first comma, software the text after it (no comma:
// hardware empty, software the whole text). Unless whole, each is cut down to what
// stands between its first "(" and its first ")" (empty when there is no such pair).
SearchVersions SplitSearchText(const QString &text, bool whole);

// What stands between the first "(" and the first ")"; "" unless "(" comes first.
QString ParenthesisPart(const QString &text);
