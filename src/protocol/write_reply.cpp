#include "protocol/write_reply.h"
#include "protocol/frames.h"
#include <QList>

QByteArray BuildWriteAnswer(bool accepted)
{
    QByteArray f;
    f.append(char(0x7B)).append(char(accepted ? Cmd::WriteOk : Cmd::WriteFailed)).append(2, '\0').append(char(0x7C));
    return f;
}

namespace {
// The items of a well-formed block; false when the last one is cut short.
bool splitItems(const QByteArray &block, QList<QByteArray> *items)
{
    qsizetype pos = 0;
    while (pos < block.size()) {
        if (pos + 1 >= block.size())
            return false;
        const qsizetype size = 2 + quint8(block.at(pos + 1));
        if (pos + size > block.size())
            return false;
        items->append(block.mid(pos, size));
        pos += size;
    }
    return true;
}
} // namespace

bool MergeBlockItems(QByteArray *stored, const QByteArray &written)
{
    QList<QByteArray> incoming;
    if (!splitItems(written, &incoming))
        return false;
    // The stored block may hold anything (a test can load malformed items); a cut
    // item at its end stays as it is, at the end.
    QList<QByteArray> held;
    QByteArray tail;
    qsizetype pos = 0;
    while (pos < stored->size()) {
        const qsizetype size = pos + 1 < stored->size() ? 2 + quint8(stored->at(pos + 1)) : 2;
        if (pos + size > stored->size()) {
            tail = stored->mid(pos);
            break;
        }
        held.append(stored->mid(pos, size));
        pos += size;
    }
    for (const QByteArray &item : incoming) {
        bool placed = false;
        for (qsizetype i = 0; i < held.size();) {
            if (held.at(i).at(0) != item.at(0)) {
                ++i;
            } else if (!placed) {
                held[i] = item;
                placed = true;
                ++i;
            } else {
                held.removeAt(i);
            }
        }
        if (!placed)
            held.append(item);
    }
    QByteArray merged;
    for (const QByteArray &item : held)
        merged += item;
    *stored = merged + tail;
    return true;
}
