#include "protocol/reply_framing.h"
#include "protocol/comm_fun.h"
#include "protocol/frames.h"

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
qsizetype announcedSize(const QByteArray &b, const FrameRules &rules)
{
    const qsizetype n = b.size();
    if (b.at(0) == DirectStart) {
        if (rules.smsAnswer) {
            if (n < 2)
                return 0;
            const qsizetype number = rules.smsNewVersion ? (at(b, 1) & 0x3F) : at(b, 1);
            if (n < number + 4)
                return 0;
            return number + 5 + word(b, number + 2);
        }
        return n < 4 ? 0 : 5 + word(b, 2);
    }
    if (b.at(1) == RelaySecond)
        return RelayAnswerBytes;
    if (n <= AddressedCodeAt)
        return 0;
    switch (at(b, AddressedCodeAt)) {
    case Cmd::WriteNetwork:
        return n < AddressedLengthAt + 2 ? 0 : AddressedReadOverhead + word(b, AddressedLengthAt);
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

bool endMarkAt(const QByteArray &b, qsizetype size, const FrameRules &rules)
{
    const char last = b.at(size - 1);
    if (b.at(0) == DirectStart)
        return last == (rules.smsAnswer ? SmsEnd : DirectEnd);
    if (b.at(1) == RelaySecond)
        return true; // the server's answers carry a check byte of its own making
    return size > 1 && last == TCommFun::SumCheckByte(b.left(size - 1));
}
} // namespace

FrameMeasure MeasureReply(const QByteArray &buffer, const FrameRules &rules)
{
    if (buffer.isEmpty())
        return {};
    qsizetype head = 0;
    while (head < buffer.size() && !isHeadAt(buffer, head))
        ++head;
    if (head == buffer.size())
        return {FrameMeasure::Unsized, buffer.size()};
    if (head > 0)
        return {FrameMeasure::Noise, head};

    const qsizetype size = announcedSize(buffer, rules);
    if (size < 0)
        return {FrameMeasure::Unsized, buffer.size()};
    if (size > MaxFrameBytes)
        return {FrameMeasure::TooLarge, size};
    if (size == 0 || buffer.size() < size)
        return {FrameMeasure::Short, size};
    return {FrameMeasure::Whole, size, endMarkAt(buffer, size, rules)};
}

bool EndsWithEndMark(const QByteArray &frame, const FrameRules &rules)
{
    if (frame.size() < 2 || !isHeadAt(frame, 0))
        return false;
    if (frame.at(0) == DirectStart)
        return frame.size() >= 5 && endMarkAt(frame, frame.size(), rules);
    if (frame.at(1) == RelaySecond)
        return false;
    return frame.size() > AddressedCodeAt + 2 && endMarkAt(frame, frame.size(), rules);
}
