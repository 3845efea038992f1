/*
 * Delivers a reply through a caller's write function whole, split in two with a pause, cut to its
 * first half, or paced to a serial line's byte rate. The paced path keeps one LinePacer per
 * context, found again by object name, so later replies queue behind earlier ones; the baud and
 * write function of the first call stay in use for that context.
 */
#include "reply_shaping.h"
#include <QElapsedTimer>
#include <QTimer>

namespace {
// Puts bytes out no faster than the line carries them: at each millisecond tick,
// what the line has carried since the queue last ran dry. One a context, so replies
// queue behind each other as on a wire.
class LinePacer : public QObject {
public:
    LinePacer(QObject *context, int baud, std::function<void(const QByteArray &)> write)
        : QObject(context), bytesPerMs_(baud / 10.0 / 1000.0), write_(std::move(write))
    {
        setObjectName(QStringLiteral("LinePacer"));
        tick_.setTimerType(Qt::PreciseTimer);
        tick_.setInterval(1);
        connect(&tick_, &QTimer::timeout, this, &LinePacer::drain);
    }

    void send(const QByteArray &bytes)
    {
        // The clock restarts only when the queue had run dry, so idle time earns no credit.
        if (queue_.isEmpty()) {
            clock_.start();
            sent_ = 0;
        }
        queue_ += bytes;
        tick_.start();
    }

private:
    void drain()
    {
        // Whole bytes due since the clock started, less those already written; e.g. at 0.96
        // bytes/ms after 10.5 ms, 10 bytes are due.
        const qint64 due = qint64(clock_.nsecsElapsed() / 1e6 * bytesPerMs_) - sent_;
        if (due <= 0)
            return;
        const QByteArray slice = queue_.left(due);
        queue_.remove(0, slice.size());
        sent_ += slice.size();
        write_(slice);
        if (queue_.isEmpty())
            tick_.stop();
    }

    double bytesPerMs_;
    std::function<void(const QByteArray &)> write_;
    QByteArray queue_;
    QElapsedTimer clock_;
    qint64 sent_ = 0;
    QTimer tick_;
};
} // namespace

void SendShaped(const ReplyShape &shape, QObject *context, const std::function<void(const QByteArray &)> &write,
                const QByteArray &reply)
{
    // Pacing applies only when the reply is neither cut nor split.
    if (shape.lineBaud > 0 && !shape.cut && shape.splitPauseMs < 0) {
        auto *pacer = context->findChild<LinePacer *>(QStringLiteral("LinePacer"), Qt::FindDirectChildrenOnly);
        if (!pacer)
            pacer = new LinePacer(context, shape.lineBaud, write);
        pacer->send(reply);
        return;
    }
    if (reply.size() < 2 || (!shape.cut && shape.splitPauseMs < 0)) {
        write(reply);
        return;
    }
    // An odd size puts the extra byte in the second half: 7 bytes go as 3, then 4.
    const qsizetype half = reply.size() / 2;
    write(reply.left(half));
    if (shape.cut)
        return;
    QTimer::singleShot(shape.splitPauseMs, context, [write, rest = reply.mid(half)] { write(rest); });
}
