#pragma once
// Turns the bytes a link delivers into whole replies, one at a time. A frame whose
// head gives its size is gathered across any pauses and handed over the moment its
// last byte (the end mark) arrives; what has no size ends when the line has been
// quiet for the gap (133 ms, never below 100). A sized frame that stays short once
// no byte has come for the reply wait (1 s) is incomplete: a failure, unless its
// last byte is the end mark (the device's length was wrong; it goes on leniently).
// Bytes in front of a head are noise. Timers are restartable single shots on a
// monotonic clock; nothing polls.
//
//   ReplyAssembler assembler;
//   assembler.setRules([&] { return FrameRules{smsSendingWaits(), newVersionTicked()}; });
//   connect(&link, &TcpLink::received, &assembler, &ReplyAssembler::append);
//   connect(&assembler, &ReplyAssembler::replyReady, &dispatcher, &ReplyDispatcher::DispatchReply);
#include "protocol/reply_framing.h"
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

class ReplyAssembler : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultGapMs = 133;
    static constexpr int MinGapMs = 100;
    static constexpr int DefaultReplyWaitMs = 1000;
    // A line that never goes quiet is handed over in pieces of this size rather
    // than gathered without end.
    static constexpr int MaxReplyBytes = 1 << 20;

    explicit ReplyAssembler(QObject *parent = nullptr);

    void setGapMs(int ms);
    int gapMs() const { return gapMs_; }
    // Never shorter than the gap.
    void setReplyWaitMs(int ms);
    int replyWaitMs() const { return replyWaitMs_; }
    // On: a complete frame still waits for the quiet gap (a device that sends bytes
    // after its frames); what follows it in the same gap is the next reply.
    void setWaitQuietGap(bool on) { waitQuietGap_ = on; }
    // What a 7B head means right now; asked afresh for every frame.
    void setRules(std::function<FrameRules()> rules) { rules_ = std::move(rules); }

    void append(const QByteArray &bytes);
    // Drops what was gathered (a port closed, a link reopened).
    void reset();
    QByteArray pending() const { return buffer_; }

signals:
    void replyReady(const QByteArray &reply);
    // A frame that stayed short, or whose head announced an impossible size.
    void replyIncomplete(const QByteArray &bytes);
    void noiseDropped(const QByteArray &bytes);

private:
    void take(bool lineQuiet);
    void check();
    QByteArray cut(qsizetype n);
    FrameMeasure measureFront();
    FrameRules rules() const { return rules_ ? rules_() : FrameRules{}; }

    int gapMs_ = DefaultGapMs;
    int replyWaitMs_ = DefaultReplyWaitMs;
    bool waitQuietGap_ = false;
    std::function<FrameRules()> rules_;
    QByteArray buffer_;
    // The front of buffer_ searched for a head in vain (0: not known).
    qsizetype headless_ = 0;
    QElapsedTimer lastRx_;
    QTimer timer_;
};
