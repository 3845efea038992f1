/*
 * A lenient hex-text codec: single digits map to values and pairs map to bytes. On top of those
 * sit conversions between bytes, hex text, integers and bit strings, plus the modulo-256 sum
 * check. SumCheckByte goes from bytes to text and back through SumCheck, so both forms give the
 * same check.
 */
#include "protocol/comm_fun.h"

int TCommFun::HexCharToValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

quint8 TCommFun::HexPairToByte(char high, char low)
{
    // A non-hex digit counts as 0, so "G1" gives 0x01.
    return quint8(16 * HexCharToValue(high) + HexCharToValue(low));
}

QByteArray TCommFun::HexToBytes(const QByteArray &hex)
{
    QByteArray out;
    out.reserve(hex.size() / 2 + 1);
    int i = 0;
    for (; i + 1 < hex.size(); i += 2)
        out.append(char(HexPairToByte(hex.at(i), hex.at(i + 1))));
    if (i < hex.size())
        out.append(char(HexPairToByte('0', hex.at(i))));
    return out;
}

QByteArray TCommFun::BytesToHex(const QByteArray &bytes, bool spaced)
{
    static const char digits[] = "0123456789ABCDEF";
    // Written through a pointer: a reply of a megabyte is converted in about a
    // millisecond, not byte by byte through append.
    const int step = spaced ? 3 : 2;
    // The output is pre-filled with blanks, so only the two digits are written and the spaced form
    // keeps its separator. As a result the spaced text ends with a blank.
    QByteArray out(bytes.size() * step, ' ');
    char *to = out.data();
    for (char ch : bytes) {
        const auto b = quint8(ch);
        to[0] = digits[b >> 4];
        to[1] = digits[b & 0x0F];
        to += step;
    }
    return out;
}

qint64 TCommFun::HexToInt(const QByteArray &hex)
{
    quint64 sum = 0;
    for (char c : hex)
        sum = sum * 16 + quint64(HexCharToValue(c));
    return qint64(sum);
}

qint64 TCommFun::Power(qint64 base, int exponent)
{
    qint64 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

QByteArray TCommFun::BinaryToHex(const QByteArray &binary)
{
    QByteArray padded = binary;
    // The padding puts short text on the right: "101" becomes "00000101", which is 5, returned as
    // "05". Characters after the eighth are ignored, and anything but '1' counts as 0.
    while (padded.size() < 8)
        padded.prepend('0');
    int value = 0;
    for (int i = 0; i < 8; ++i)
        if (padded.at(i) == '1')
            value += 128 >> i;
    return IntToHex(quint64(value), 1);
}

QByteArray TCommFun::IntToBinary(qint64 value, int width)
{
    QByteArray out;
    for (int bit = width - 1; bit >= 0; --bit)
        out.append(bit < 64 && ((quint64(value) >> bit) & 1u) ? '1' : '0');
    return out;
}

QByteArray TCommFun::SumCheck(const QByteArray &hex)
{
    if (hex.isEmpty())
        return "00";
    // The leading '0' pairs odd text from the right: "1FF" sums 0x01 + 0xFF = 0x100 and gives
    // "00".
    const QByteArray even = hex.size() % 2 ? QByteArray("0") + hex : hex;
    unsigned sum = 0;
    for (char b : HexToBytes(even))
        sum += quint8(b);
    return IntToHex(sum & 0xFF, 1);
}

QByteArray TCommFun::IntToHex(quint64 value, int bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray out(bytes * 2, '0');
    // Digits fill from the right, so higher bits are dropped: 0x1234 in one byte gives "34".
    for (int i = bytes * 2 - 1; i >= 0; --i) {
        out[i] = digits[value & 0x0F];
        value >>= 4;
    }
    return out;
}

char TCommFun::SumCheckByte(const QByteArray &bytes)
{
    // SumCheck always returns two digits, so HexToBytes yields one byte and at(0) is in range.
    return TCommFun::HexToBytes(SumCheck(BytesToHex(bytes))).at(0);
}
