/*
 * Builds the serial read reply and cuts the parameter block out of a reply given as hex text. Each
 * extractor only decides whether the reply's last byte is a trailer and leaves the slicing to cut.
 */
#include "protocol/read_reply.h"
#include "protocol/comm_fun.h"
#include "protocol/frames.h"

namespace {
// Offsets count hex digits. In the addressed frame the code is at byte 17 and the flag at byte 18,
// so the length starts at byte 19 (digit 38) and the block at byte 21 (digit 42).
constexpr qsizetype DirectLengthAt = 4;      // 0-based digit offsets
constexpr qsizetype DirectBlockAt = 8;
constexpr qsizetype AddressedLengthAt = 38;
constexpr qsizetype AddressedBlockAt = 42;

// Cuts the block; trailer says whether the reply's last byte closes the frame
// (end byte or check byte) rather than carrying data.
QByteArray cut(const QByteArray &hex, qsizetype lengthAt, qsizetype blockAt, bool trailer)
{
    if (hex.size() <= blockAt)
        return {};
    const qint64 wanted = 2 * TCommFun::HexToInt(hex.mid(lengthAt, 4));
    qsizetype available = hex.size() - blockAt;
    if (wanted > available && trailer)
        available = qMax<qsizetype>(0, available - 2);
    return hex.mid(blockAt, qsizetype(qMin<qint64>(wanted, available)));
}
} // namespace

QByteArray BuildReadReply(const QByteArray &block)
{
    // At most 65535 bytes are kept, so the count fits the two length bytes.
    const QByteArray body = block.left(0xFFFF);
    QByteArray f;
    f.append(char(0x7B)).append(char(Cmd::WriteSerial));
    f.append(char((body.size() >> 8) & 0xFF)).append(char(body.size() & 0xFF));
    f.append(body).append(char(0x7C));
    return f;
}

QByteArray DirectReplyBlock(const QByteArray &hex)
{
    const bool endByte = hex.size() >= DirectBlockAt + 2 && hex.endsWith("7C") && hex.size() % 2 == 0;
    return cut(hex, DirectLengthAt, DirectBlockAt, endByte);
}

QByteArray AddressedReplyBlock(const QByteArray &hex)
{
    bool checkByte = false;
    if (hex.size() >= AddressedBlockAt + 2 && hex.size() % 2 == 0) {
        const QByteArray raw = TCommFun::HexToBytes(hex);
        // The reply's last byte is compared with the sum check of all bytes before it.
        checkByte = TCommFun::SumCheckByte(raw.left(raw.size() - 1)) == raw.back();
    }
    return cut(hex, AddressedLengthAt, AddressedBlockAt, checkByte);
}
