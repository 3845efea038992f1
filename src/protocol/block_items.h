#pragma once
// The item layout of a parameter block: identifier byte, length byte, value bytes,
// laid back to back with no header, count or terminator. Pure helpers for both the
// encoder and the decoders; nothing here reads or writes controls.
#include <QByteArray>
#include <QString>
#include <QVector>

constexpr int MaxItemValueBytes = 255;

// One item as the splitter found it in a block given as hex text. value holds the
// value's hex digits as far as the text reaches: fewer than 2 x length when the
// block was cut off.
struct BlockItem {
    quint8 identifier = 0;
    quint8 length = 0;
    QByteArray value;
};

// Lenient split of a block's hex text: digits 1-2 the identifier, 3-4 the length L,
// then up to 2L value digits; the next item starts after them. A fragment of one to
// three digits at the end is still an item, its missing digits counting as 0 and
// its value empty. Non-hex characters read as 0. Never reads out of range.
QVector<BlockItem> SplitBlockItems(const QByteArray &hex);

// The three SMS control numbers of a "first,second,third" list. A missing comma
// leaves the part before it empty and puts the whole rest into the later part.
struct ControlNumbers {
    QString first;
    QString second;
    QString third;
};
ControlNumbers SplitControlNumbers(const QString &text);

// The flag byte of the timed-light record, as two hex digits, from the selected
// indexes of the switch-on and switch-off boxes (0 disabled, 1 enabled): it marks
// the disabled switches; any other combination gives "00".
QByteArray LightSwitchFlags(int switchOnIndex, int switchOffIndex);

// value big-endian in exactly `bytes` bytes (upper-case hex, then pairs to bytes).
QByteArray UnsignedValueBytes(quint64 value, int bytes);

// Identifier, length byte and value; the caller keeps the value within 255 bytes.
QByteArray BlockItemBytes(quint8 identifier, const QByteArray &value);

// A block's byte count as exactly four upper-case hex digits.
QByteArray BlockLengthHex(qsizetype bytes);
