/*
 * Joins incoming bytes into replies. append() adds to the buffer, restarts the monotonic clock and
 * rearms the single-shot timer. check() hands the buffer over once the line has been quiet for
 * longer than the gap, and append() hands it over at once when it reaches MaxReplyBytes.
 */
#include "links/gap_receiver.h"

GapReceiver::GapReceiver(QObject *parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &GapReceiver::check);
}

void GapReceiver::setGapMs(int ms)
{
    gapMs_ = qMax(ms, int(MinGapMs));
}

void GapReceiver::append(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    buffer_.append(bytes);
    lastRx_.start();
    if (buffer_.size() >= MaxReplyBytes) {
        timer_.stop();
        const QByteArray reply = buffer_;
        buffer_.clear();
        emit replyReady(reply);
        return;
    }
    // One past the gap, because check() hands over only when the quiet time is strictly above
    // gapMs_.
    timer_.start(gapMs_ + 1);
}

void GapReceiver::check()
{
    if (buffer_.isEmpty())
        return;
    const qint64 quiet = lastRx_.elapsed();
    if (quiet <= gapMs_) {
        // A timer may fire a little early; wait for the rest of the gap.
        timer_.start(int(gapMs_ - quiet + 1));
        return;
    }
    const QByteArray reply = buffer_;
    buffer_.clear();
    emit replyReady(reply);
}
