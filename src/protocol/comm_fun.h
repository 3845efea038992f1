#pragma once
// The hexadecimal-text codec shared by the frame builder, the dispatcher, the
// parameter block coder and the log. Parsing is lenient by design: a device's
// reply is never rejected, a non-hex character simply reads as 0.
#include <QByteArray>

class TCommFun {
public:
    // "0".."9" -> 0..9, "A".."F" / "a".."f" -> 10..15, anything else 0.
    static int HexCharToValue(char c);
    static quint8 HexPairToByte(char high, char low);
    // Pairs from the left; an odd last character reads as "0" followed by it;
    // no separators are skipped (a blank is the digit 0).
    static QByteArray HexToBytes(const QByteArray &hex);
    // Two upper-case digits a byte; spaced puts one blank after every pair.
    static QByteArray BytesToHex(const QByteArray &bytes, bool spaced = false);
    // Sum of digit value x 16^(position from the right). Meant for 4-digit length
    // fields; longer texts wrap like the unsigned arithmetic they came from.
    static qint64 HexToInt(const QByteArray &hex);
    // base multiplied exponent times; 1 for an exponent of 0 or less.
    static qint64 Power(qint64 base, int exponent);
    // Left-padded with "0" to 8 characters, the first 8 weighted 128..1.
    static QByteArray BinaryToHex(const QByteArray &binary);
    // width characters "1"/"0", most significant bit first.
    static QByteArray IntToBinary(qint64 value, int width);
    // Sum of the bytes modulo 256 as two digits; "" -> "00"; odd text gets a leading "0".
    static QByteArray SumCheck(const QByteArray &hex);

    // Value as upper-case hex, exactly 2 x bytes digits (high bits beyond dropped).
    static QByteArray IntToHex(quint64 value, int bytes);
    // The sum check of bytes as one byte (SumCheck over their hex text).
    static char SumCheckByte(const QByteArray &bytes);
};
