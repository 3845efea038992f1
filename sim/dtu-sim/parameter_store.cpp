/*
 * Looks up and merges parameter items in the held block, and parses an items file's hex text into
 * a block.
 */
#include "parameter_store.h"
#include "protocol/comm_fun.h"
#include "protocol/write_reply.h"

QByteArray ParameterStore::itemsFor(const QByteArray &identifiers) const
{
    QByteArray answer;
    // Each identifier asked walks the whole block from its start, so an identifier asked twice is
    // answered twice. E.g. block 01 02 AA BB 03 01 CC asked for 03 01 gives 03 01 CC 01 02 AA BB.
    for (const char asked : identifiers) {
        qsizetype pos = 0;
        while (pos < block_.size()) {
            // A lone identifier byte at the very end counts as length 0 and is answered by itself.
            const qsizetype length = pos + 1 < block_.size() ? quint8(block_.at(pos + 1)) : 0;
            const qsizetype itemSize = 2 + length;
            if (block_.at(pos) == asked)
                answer += block_.mid(pos, itemSize);
            pos += itemSize;
        }
    }
    return answer;
}

bool ParameterStore::write(const QByteArray &items)
{
    return MergeBlockItems(&block_, items);
}

bool ParseItemsText(const QByteArray &text, QByteArray *block, QString *error)
{
    QByteArray digits;
    int line = 1;
    bool comment = false;
    for (const char c : text) {
        if (c == '\n') {
            ++line;
            comment = false;
        } else if (comment || c == ' ' || c == '\t' || c == '\r') {
            continue;
        } else if (c == '#') {
            comment = true;
        } else if (QByteArray("0123456789ABCDEFabcdef").contains(c)) {
            digits.append(c);
        } else {
            const QString shown = c > ' ' && c < 0x7F ? QStringLiteral("\"%1\"").arg(QLatin1Char(c))
                                                       : QStringLiteral("byte 0x%1").arg(quint8(c), 2, 16, QLatin1Char('0'));
            *error = QStringLiteral("line %1: %2 is not a hex digit").arg(line).arg(shown);
            return false;
        }
    }
    // Digits are counted across all lines; block is set only when the whole text parses.
    if (digits.size() % 2 != 0) {
        *error = QStringLiteral("an odd number of hex digits (%1); each byte takes two").arg(digits.size());
        return false;
    }
    *block = TCommFun::HexToBytes(digits);
    return true;
}
