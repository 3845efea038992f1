#pragma once
// Where one reply ends in a stream of received bytes. Most replies say their size
// in their head:
//   7B code len(2) payload 7C                      direct frame, 5 + len bytes
//   7B head number len(2) content 7D               the SMS modem's answer to a message
//   A8 81 ID(11) area(4) 81 flag len(2) block sum  addressed read reply, 22 + len bytes
//   A8 81 ID(11) area(4) A0|A1 flag sum            addressed write answers, 20 bytes
//   A8 81 ID(11) area(4) 05|07 flag s1 s2 sum      addressed IO answers, 22 bytes
//   A8 80 ...                                      the relay server's answers, 20 bytes
// Whatever else the line carries (unknown codes, raw text) has no size; the line's
// quiet gap ends it. No I/O here: the assembler in links/ feeds this its buffer.
#include <QByteArray>

struct FrameRules {
    // A 7B head is the SMS modem's answer to a message rather than a direct frame
    // (while SMS sending waits, as the dispatcher reads it then).
    bool smsAnswer = false;
    // The answer's head byte carries the number length in its low six bits (new
    // version) instead of as the whole byte.
    bool smsNewVersion = true;
};

struct FrameMeasure {
    enum Kind {
        Empty,
        Noise,    // size bytes in front of the first head: not part of any reply
        Unsized,  // no head: ends at the quiet gap
        Short,    // a head whose frame has not arrived whole (size 0: not known yet)
        Whole,    // size bytes make the frame the head announced
        TooLarge, // the head announces more than any real frame holds
    } kind = Empty;
    qsizetype size = 0;
    // Whole: the frame's last byte is its end mark (end byte, or sum check for an
    // addressed frame). A frame whose end mark is wrong lied about its length.
    bool endMarked = false;
};

// Larger announced sizes are refused rather than waited for.
constexpr qsizetype MaxFrameBytes = 64 * 1024;

FrameMeasure MeasureReply(const QByteArray &buffer, const FrameRules &rules);

// Where the first head (7B, A8 81, A8 80) at or after `from` begins; the buffer's
// size when there is none. A lone A8 at the end is no head until its next byte.
qsizetype FindReplyHead(const QByteArray &buffer, qsizetype from);

// A frame cut short (by the line going quiet for good) whose last byte is the end
// mark its head calls for: the device's length was wrong, not the line.
bool EndsWithEndMark(const QByteArray &frame, const FrameRules &rules);
