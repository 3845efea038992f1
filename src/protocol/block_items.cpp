/*
 * Pure conversions for parameter-block items: the splitter walks a block's hex text item by item,
 * and the builders encode numbers, items and block lengths through the hex codec.
 */
#include "protocol/block_items.h"
#include "protocol/comm_fun.h"

namespace {
// The digit at position i, or "0" where the text has ended.
char digitAt(const QByteArray &hex, qsizetype i)
{
    return i < hex.size() ? hex.at(i) : '0';
}
} // namespace

QVector<BlockItem> SplitBlockItems(const QByteArray &hex)
{
    QVector<BlockItem> items;
    // Every item spans at least four digits, so a quarter of the text plus one bounds the item
    // count.
    items.reserve(hex.size() / 4 + 1);
    qsizetype pos = 0;
    while (pos < hex.size()) {
        BlockItem item;
        item.identifier = TCommFun::HexPairToByte(digitAt(hex, pos), digitAt(hex, pos + 1));
        item.length = TCommFun::HexPairToByte(digitAt(hex, pos + 2), digitAt(hex, pos + 3));
        const qsizetype valueStart = pos + 4;
        // For example, "0102ABCD05" gives identifier 0x01, length 2 and value "ABCD". The next
        // item starts at digit 8 and reads as identifier 0x05 with length 0 and an empty value.
        const qsizetype valueDigits = 2 * qsizetype(item.length);
        if (valueStart < hex.size())
            item.value = hex.mid(valueStart, valueDigits);
        items.append(item);
        // pos grows by at least four each round, so the loop ends even for zero lengths.
        pos = valueStart + valueDigits;
    }
    return items;
}

ControlNumbers SplitControlNumbers(const QString &text)
{
    ControlNumbers parts;
    QString rest = text;
    // Only the first two commas split: "1,2,3,4" gives "1", "2" and "3,4", and "12" gives two
    // empty parts and third "12".
    const qsizetype firstComma = rest.indexOf(QLatin1Char(','));
    if (firstComma >= 0) {
        parts.first = rest.left(firstComma);
        rest = rest.mid(firstComma + 1);
    }
    const qsizetype secondComma = rest.indexOf(QLatin1Char(','));
    if (secondComma >= 0) {
        parts.second = rest.left(secondComma);
        rest = rest.mid(secondComma + 1);
    }
    parts.third = rest;
    return parts;
}

QByteArray LightSwitchFlags(int switchOnIndex, int switchOffIndex)
{
    struct Row { int on, off; const char *flags; };
    static const Row table[] = {
        {1, 1, "00"},
        {1, 0, "01"},
        {0, 1, "02"},
        {0, 0, "03"},
    };
    // Both indexes must match a row: on 0 and off 1 gives "02", and an index outside 0 and 1 falls
    // through to "00".
    for (const Row &row : table)
        if (row.on == switchOnIndex && row.off == switchOffIndex)
            return row.flags;
    return "00";
}

QByteArray UnsignedValueBytes(quint64 value, int bytes)
{
    return TCommFun::HexToBytes(TCommFun::IntToHex(value, bytes));
}

QByteArray BlockItemBytes(quint8 identifier, const QByteArray &value)
{
    QByteArray item;
    item.reserve(2 + value.size());
    // The length byte is the size modulo 256.
    item.append(char(identifier)).append(char(quint8(value.size()))).append(value);
    return item;
}

QByteArray BlockLengthHex(qsizetype bytes)
{
    // A count above 0xFFFF keeps only its low 16 bits.
    return TCommFun::IntToHex(quint64(bytes), 2);
}
