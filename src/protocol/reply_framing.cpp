#include "protocol/reply_framing.h"
#include "protocol/comm_fun.h"
#include "protocol/frames.h"
#include <QList>

namespace {
constexpr char DirectStart = 0x7B;
constexpr char DirectEnd = 0x7C;
constexpr char SmsEnd = 0x7D;
constexpr char AddressedFirst = char(0xA8);
constexpr char AddressedSecond = char(0x81);
constexpr char RelaySecond = char(0x80);
constexpr qsizetype RelayAnswerBytes = 20;
constexpr qsizetype AddressedCodeAt = 17;
constexpr qsizetype AddressedLengthAt = 19;
constexpr qsizetype AddressedReadOverhead = 22; // head to length field, and the sum
constexpr qsizetype AddressedAnswerBytes = 20;   // head, code, flag, sum
constexpr qsizetype AddressedIoBytes = 22;       // two state bytes more

quint8 at(const QByteArray &b, qsizetype i) { return quint8(b.at(i)); }

qsizetype word(const QByteArray &b, qsizetype i) { return qsizetype(at(b, i)) << 8 | at(b, i + 1); }

bool isHeadAt(const QByteArray &b, qsizetype i)
{
    if (b.at(i) == DirectStart)
        return true;
    return b.at(i) == AddressedFirst && i + 1 < b.size()
        && (b.at(i + 1) == AddressedSecond || b.at(i + 1) == RelaySecond);
}

// The size a head announces; 0 while the bytes that say it have not all come,
// -1 for a head that says none.
qsizetype directSize(const QByteArray &b)
{
    return b.size() < 4 ? 0 : 5 + word(b, 2);
}

qsizetype smsAnswerSize(const QByteArray &b, bool newVersion)
{
    if (b.size() < 2)
        return 0;
    const qsizetype number = newVersion ? (at(b, 1) & 0x3F) : at(b, 1);
    return b.size() < number + 4 ? 0 : number + 5 + word(b, number + 2);
}

qsizetype addressedSize(const QByteArray &b)
{
    if (b.at(1) == RelaySecond)
        return RelayAnswerBytes;
    if (b.size() <= AddressedCodeAt)
        return 0;
    switch (at(b, AddressedCodeAt)) {
    case Cmd::WriteNetwork:
        return b.size() < AddressedLengthAt + 2 ? 0 : AddressedReadOverhead + word(b, AddressedLengthAt);
    case Cmd::NetWriteOk:
    case Cmd::NetWriteFailed:
        return AddressedAnswerBytes;
    case Cmd::SetIoReply:
    case Cmd::ReadIoReply:
        return AddressedIoBytes;
    default:
        return -1;
    }
}

// One reading of a head: the size it announces and the end mark its last byte
// must be.
enum class EndMark { Byte, SumCheck, None };
struct Reading {
    qsizetype size;
    EndMark mark;
    char end = 0;
};

bool marked(const QByteArray &b, const Reading &r)
{
    const char last = b.at(r.size - 1);
    switch (r.mark) {
    case EndMark::Byte: return last == r.end;
    case EndMark::SumCheck: return r.size > 1 && last == TCommFun::SumCheckByte(b.left(r.size - 1));
    case EndMark::None: return true;
    }
    return false;
}

// The first reading that is whole with its end mark in place wins; while one is
// still short the frame waits; else the first whole one lied about its length.
FrameMeasure measureReadings(const QByteArray &b, const QList<Reading> &readings)
{
    bool waiting = false;
    bool possible = false;
    qsizetype lying = 0;
    for (const Reading &r : readings) {
        if (r.size > MaxFrameBytes)
            continue;
        possible = true;
        if (r.size == 0 || b.size() < r.size) {
            waiting = true;
            continue;
        }
        if (marked(b, r))
            return {FrameMeasure::Whole, r.size, true};
        if (lying == 0)
            lying = r.size;
    }
    if (!possible)
        return {FrameMeasure::TooLarge, readings.first().size};
    if (waiting)
        return {FrameMeasure::Short, 0};
    return {FrameMeasure::Whole, lying, false};
}
} // namespace

qsizetype FindReplyHead(const QByteArray &buffer, qsizetype from)
{
    qsizetype head = qMax<qsizetype>(from, 0);
    while (head < buffer.size() && !isHeadAt(buffer, head))
        ++head;
    return head;
}

FrameMeasure MeasureReply(const QByteArray &buffer, const FrameRules &rules)
{
    if (buffer.isEmpty())
        return {};
    const qsizetype head = FindReplyHead(buffer, 0);
    if (head == buffer.size())
        return {FrameMeasure::Unsized, buffer.size()};
    if (head > 0)
        return {FrameMeasure::Noise, head};

    if (buffer.at(0) == DirectStart) {
        // While SMS sending waits, the modem may still send a direct frame: the
        // reading whose end mark is in place wins.
        QList<Reading> readings{{directSize(buffer), EndMark::Byte, DirectEnd}};
        if (rules.smsAnswer)
            readings.prepend({smsAnswerSize(buffer, rules.smsNewVersion), EndMark::Byte, SmsEnd});
        return measureReadings(buffer, readings);
    }
    const qsizetype size = addressedSize(buffer);
    if (size < 0)
        return {FrameMeasure::Unsized, buffer.size()};
    // The relay server's answers carry a check byte of its own making.
    return measureReadings(buffer, {{size, buffer.at(1) == RelaySecond ? EndMark::None : EndMark::SumCheck}});
}

bool EndsWithEndMark(const QByteArray &frame, const FrameRules &rules)
{
    if (frame.size() < 2 || !isHeadAt(frame, 0))
        return false;
    const char last = frame.back();
    if (frame.at(0) == DirectStart)
        return frame.size() >= 5 && (last == DirectEnd || (rules.smsAnswer && last == SmsEnd));
    if (frame.at(1) == RelaySecond)
        return false;
    return frame.size() > AddressedCodeAt + 2 && last == TCommFun::SumCheckByte(frame.left(frame.size() - 1));
}
