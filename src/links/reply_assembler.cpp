#include "links/reply_assembler.h"

ReplyAssembler::ReplyAssembler(QObject *parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ReplyAssembler::check);
}

void ReplyAssembler::setGapMs(int ms)
{
    gapMs_ = qMax(ms, int(MinGapMs));
    replyWaitMs_ = qMax(replyWaitMs_, gapMs_);
}

void ReplyAssembler::setReplyWaitMs(int ms)
{
    replyWaitMs_ = qMax(ms, gapMs_);
}

void ReplyAssembler::reset()
{
    timer_.stop();
    buffer_.clear();
    headless_ = 0;
}

void ReplyAssembler::append(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    buffer_.append(bytes);
    lastRx_.start();
    take(false);
    // What is left waits for the quiet gap (no size, or a frame whose length lied,
    // or one held by the quiet-gap key): on a line that never goes quiet it goes
    // in pieces.
    if (buffer_.size() >= MaxReplyBytes)
        emit replyReady(cut(MaxReplyBytes));
    if (!buffer_.isEmpty())
        timer_.start(gapMs_ + 1);
}

// The buffer is cut before each signal and measured afresh after it: a receiver
// may run a nested event loop that appends (and takes) meanwhile.
QByteArray ReplyAssembler::cut(qsizetype n)
{
    const QByteArray head = buffer_.left(n);
    buffer_.remove(0, n);
    headless_ = 0;
    return head;
}

// MeasureReply, but bytes already known to hold no head are not searched again:
// a line that never goes quiet would otherwise be scanned whole on every read,
// up to a megabyte each time.
FrameMeasure ReplyAssembler::measureFront()
{
    if (headless_ > 1) {
        // The last byte searched may be an A8 whose second byte has just come.
        const qsizetype head = FindReplyHead(buffer_, headless_ - 1);
        if (head == buffer_.size()) {
            headless_ = buffer_.size();
            return {FrameMeasure::Unsized, buffer_.size()};
        }
        headless_ = 0;
        return {FrameMeasure::Noise, head};
    }
    const FrameMeasure m = MeasureReply(buffer_, rules());
    headless_ = m.kind == FrameMeasure::Unsized && FindReplyHead(buffer_, 0) == buffer_.size() ? buffer_.size() : 0;
    return m;
}

// Hands over every complete frame at the front; lineQuiet: the gap has passed,
// so frames held for it go too.
void ReplyAssembler::take(bool lineQuiet)
{
    for (;;) {
        const FrameMeasure m = measureFront();
        switch (m.kind) {
        case FrameMeasure::Noise:
            emit noiseDropped(cut(m.size));
            continue;
        case FrameMeasure::TooLarge:
            emit replyIncomplete(cut(buffer_.size()));
            return;
        case FrameMeasure::Whole:
            if (!m.endMarked || (waitQuietGap_ && !lineQuiet))
                return;
            emit replyReady(cut(m.size));
            continue;
        case FrameMeasure::Empty:
        case FrameMeasure::Unsized:
        case FrameMeasure::Short:
            return;
        }
    }
}

void ReplyAssembler::check()
{
    if (buffer_.isEmpty())
        return;
    const qint64 quiet = lastRx_.elapsed();
    if (quiet > gapMs_)
        take(true);
    if (buffer_.isEmpty())
        return;
    const FrameRules r = rules();
    const FrameMeasure m = MeasureReply(buffer_, r);
    if (m.kind == FrameMeasure::Short) {
        if (quiet <= replyWaitMs_) {
            timer_.start(int(replyWaitMs_ - quiet + 1));
            return;
        }
        if (EndsWithEndMark(buffer_, r))
            emit replyReady(cut(buffer_.size()));
        else
            emit replyIncomplete(cut(buffer_.size()));
    } else if (quiet <= gapMs_) {
        // A timer may fire a little early; wait for the rest of the gap.
        timer_.start(int(gapMs_ - quiet + 1));
        return;
    } else {
        // No size, or a frame whose end mark is not where its length puts it: the
        // gap ends it, and the decoder reads it leniently.
        emit replyReady(cut(buffer_.size()));
    }
    if (!buffer_.isEmpty())
        timer_.start(gapMs_ + 1);
}
