/*
 * Builds the SMS modem's A frames and its answers, reads those answers back from hex text, and
 * finds one A frame at the front of a received byte stream. ScanSmsFrame hands each possible
 * reading of the head byte to scanWith. scanWith fills the frame only when that reading's length
 * lands on a 7D end byte. SmsHeadByte writes the same head layout that the scan reads.
 */
#include "protocol/sms_frame.h"
#include "platform/text_codec.h"
#include "protocol/comm_fun.h"
#include "protocol/ucs2_text.h"
#include <QList>

namespace {
constexpr char FrameStart = 0x7B;
constexpr char FrameEnd = 0x7D;
constexpr int LengthBits = 0x3F;   // the new-version head keeps six bits of the length

// The head and the number of one reading of a frame's head byte.
struct HeadReading {
    bool newVersion;
    int numberLength;
    SmsDataType type;
};

SmsFrameScan scanWith(const QByteArray &bytes, const HeadReading &r, SmsFrame *frame)
{
    // The number starts at offset 2, after 7B and the head, and the two length bytes follow it: a
    // 5-byte number puts them at offsets 7 and 8.
    const int lengthAt = 2 + r.numberLength;
    if (bytes.size() < lengthAt + 2)
        return SmsFrameScan::Incomplete;
    const int contentLength = (quint8(bytes.at(lengthAt)) << 8) | quint8(bytes.at(lengthAt + 1));
    // Start, head, number, length pair, content and end byte: a 5-byte number with 3 content bytes
    // gives 2+5+2+3+1 = 13 bytes.
    const int size = lengthAt + 2 + contentLength + 1;
    if (bytes.size() < size)
        return SmsFrameScan::Incomplete;
    // A wrong end byte means this reading of the head gave a wrong length, so the caller can still
    // try the other reading.
    if (bytes.at(size - 1) != FrameEnd)
        return SmsFrameScan::NotAFrame;
    frame->head = quint8(bytes.at(1));
    frame->newVersion = r.newVersion;
    frame->dataType = r.type;
    frame->number = bytes.mid(2, r.numberLength);
    frame->content = bytes.mid(lengthAt + 2, contentLength);
    frame->size = size;
    return SmsFrameScan::Complete;
}
} // namespace

int SmsDataTypeCode(SmsDataType type)
{
    return int(type) + 1;
}

quint8 SmsHeadByte(int dataTypeCode, int numberLength)
{
    // ASCII (code 2) with an 11-byte number gives (2<<6)|11 = 0x8B.
    return quint8(((dataTypeCode & 0x03) << 6) | (numberLength & LengthBits));
}

QByteArray SmsContent(SmsDataType type, const QString &text)
{
    switch (type) {
    case SmsDataType::Hex:
        return TCommFun::HexToBytes(text.toLatin1());
    case SmsDataType::Ascii:
        return TextCodec::encode(text);
    case SmsDataType::Ucs2:
        return TextToUcs2Hex(text);
    }
    return {};
}

QByteArray BuildSmsFrame(const SmsMessage &message)
{
    const QByteArray content = SmsContent(message.dataType, message.text);
    if (message.protocol == SmsProtocol::B)
        return content;
    const QByteArray number = TextCodec::encode(message.number);
    const quint8 head = message.newVersion ? SmsHeadByte(SmsDataTypeCode(message.dataType), int(number.size()))
                                           : quint8(number.size());
    QByteArray frame;
    frame.append(FrameStart);
    frame.append(char(head));
    frame.append(number);
    // The content size as four hex digits turned back into two bytes, high byte first: 300 bytes
    // give 01 2C.
    frame.append(TCommFun::HexToBytes(TCommFun::IntToHex(quint64(content.size()), 2)));
    frame.append(content);
    frame.append(FrameEnd);
    return frame;
}

std::optional<SmsAnswer> ParseSmsAnswer(const QByteArray &hex, bool newVersion)
{
    if (!hex.startsWith("7B"))
        return std::nullopt;
    SmsAnswer answer;
    const int head = hex.size() >= 4 ? TCommFun::HexPairToByte(hex.at(2), hex.at(3)) : 0;
    const int n = newVersion ? (head & LengthBits) : head;
    answer.number = TCommFun::HexToBytes(hex.mid(4, 2 * n));
    // The status follows the number and the two length bytes.
    const int statusAt = 4 + 2 * n + 4;
    if (hex.size() >= statusAt + 2)
        answer.status = TCommFun::HexPairToByte(hex.at(statusAt), hex.at(statusAt + 1));
    return answer;
}

SmsFrameScan ScanSmsFrame(const QByteArray &bytes, SmsFrame *frame)
{
    if (bytes.isEmpty())
        return SmsFrameScan::Incomplete;
    if (bytes.at(0) != FrameStart)
        return SmsFrameScan::NotAFrame;
    if (bytes.size() < 2)
        return SmsFrameScan::Incomplete;
    const quint8 head = quint8(bytes.at(1));
    QList<HeadReading> readings;
    // Only a nonzero top two bits allow the new-version reading. 0x8B is tried first as ASCII with
    // an 11-byte number, then as an old head with a 139-byte number.
    if (head >> 6)
        readings.append({true, head & LengthBits, SmsDataType((head >> 6) - 1)});
    readings.append({false, head, SmsDataType::Ascii});
    bool incomplete = false;
    for (const HeadReading &r : readings) {
        const SmsFrameScan scan = scanWith(bytes, r, frame);
        if (scan == SmsFrameScan::Complete)
            return scan;
        // Incomplete outranks NotAFrame, so the stream waits for more bytes while any reading
        // could still fit.
        incomplete = incomplete || scan == SmsFrameScan::Incomplete;
    }
    return incomplete ? SmsFrameScan::Incomplete : SmsFrameScan::NotAFrame;
}

QByteArray BuildSmsAnswer(quint8 head, const QByteArray &number, int status)
{
    QByteArray answer;
    answer.append(FrameStart);
    answer.append(char(head));
    answer.append(number);
    // 00 01 is the length field announcing one content byte, the status.
    answer.append('\0');
    answer.append('\x01');
    answer.append(char(status));
    answer.append(FrameEnd);
    return answer;
}
