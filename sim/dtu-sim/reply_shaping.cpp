#include "reply_shaping.h"
#include <QTimer>

void SendShaped(const ReplyShape &shape, QObject *context, const std::function<void(const QByteArray &)> &write,
                const QByteArray &reply)
{
    if (reply.size() < 2 || (!shape.cut && shape.splitPauseMs < 0)) {
        write(reply);
        return;
    }
    const qsizetype half = reply.size() / 2;
    write(reply.left(half));
    if (shape.cut)
        return;
    QTimer::singleShot(shape.splitPauseMs, context, [write, rest = reply.mid(half)] { write(rest); });
}
