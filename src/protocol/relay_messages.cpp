#include "protocol/relay_messages.h"
#include "protocol/comm_fun.h"

namespace {
const QByteArray AnswerHead("\xA8\x80", 2);

QByteArray withCheck(QByteArray body)
{
    return body.append(TCommFun::SumCheckByte(body));
}
} // namespace

QByteArray BuildHeartData(const QByteArray &localId, const QByteArray &localZone)
{
    QByteArray m = AnswerHead;
    m.append(localId).append(localZone).append(char(0x02)).append(char(0x00));
    return withCheck(m);
}

QByteArray WrapSendData(const QByteArray &localId, const QByteArray &targetId,
                        const QByteArray &payload, int rawSend)
{
    if (rawSend != 0)
        return payload;
    QByteArray m("\xA8\x83", 2);
    m.append(localId).append(QByteArray("\x00\x00\x00\x01", 4)).append(targetId);
    return withCheck(m) + payload;
}

QByteArray BuildRelayMessage(const QString &commandWord, const QByteArray &data,
                             const QByteArray &localId, const QByteArray &localZone,
                             const QByteArray &targetId, int rawSend)
{
    if (commandWord == QLatin1String("SendData"))
        return WrapSendData(localId, targetId, data, rawSend);
    if (commandWord == QLatin1String("HeartData"))
        return BuildHeartData(localId, localZone);
    return {};
}

RelayAnswer ClassifyRelayMessage(const QByteArray &data, const QByteArray &localId,
                                 const QByteArray &localZone)
{
    RelayAnswer a;
    if (!data.startsWith(AnswerHead) || data.size() < 18)
        return a;
    const auto code = quint8(data.at(17));
    if (code == 0x03 && data.mid(2, 11) == localId && data.mid(13, 4) == localZone) {
        a.kind = RelayAnswer::Heartbeat;
    } else if (code == 0x05 && data.mid(13, 4) == "FFFF") {
        a.kind = RelayAnswer::OnlineCheck;
        a.deviceId = data.mid(2, 11);
        a.online = data.size() > 18 && data.at(18) != 0;
    }
    return a;
}

QByteArray StripRelayAnswers(QByteArray data, const QByteArray &localId)
{
    for (;;) {
        const int at = int(data.indexOf(AnswerHead));
        if (at < 0 || data.mid(at + 2, 11) != localId)
            return data;
        data.remove(at, RelayAnswerSize);
    }
}

namespace {
quint8 sumOf(const char *bytes, int size)
{
    unsigned sum = 0;
    for (int i = 0; i < size; ++i)
        sum += quint8(bytes[i]);
    return quint8(sum);
}

// Fixed bytes of a header: offset and value.
struct FixedByte {
    int at;
    quint8 value;
};
constexpr FixedByte HeartbeatFixed[] = {{0, 0xA8}, {1, 0x80}, {17, 0x02}, {18, 0x00}};
constexpr FixedByte DataFixed[] = {{0, 0xA8}, {1, 0x83}, {13, 0x00}, {14, 0x00}, {15, 0x00}, {16, 0x01}};

template <size_t N>
RelayHead match(const char *bytes, qsizetype size, const FixedByte (&fixed)[N], int whole, RelayHead kind)
{
    for (const FixedByte &f : fixed)
        if (f.at < size && quint8(bytes[f.at]) != f.value)
            return RelayHead::None;
    if (size < whole)
        return RelayHead::Partial;
    return sumOf(bytes, whole - 1) == quint8(bytes[whole - 1]) ? kind : RelayHead::None;
}
} // namespace

RelayHead RelayHeadAt(const char *bytes, qsizetype size)
{
    if (size < 1 || quint8(bytes[0]) != 0xA8)
        return RelayHead::None;
    if (size < 2)
        return RelayHead::Partial;
    if (quint8(bytes[1]) == 0x80)
        return match(bytes, size, HeartbeatFixed, RelayAnswerSize, RelayHead::Heartbeat);
    if (quint8(bytes[1]) == 0x83)
        return match(bytes, size, DataFixed, SendDataHeaderSize, RelayHead::DataHeader);
    return RelayHead::None;
}

QByteArray BuildHeartbeatAnswer(const QByteArray &id, const QByteArray &zone)
{
    QByteArray a = AnswerHead + id + zone;
    a.append(char(0x03)).append(char(0x00));
    return withCheck(a);
}

QByteArray BuildOnlineAnswer(const QByteArray &id, bool online)
{
    QByteArray a = AnswerHead + id + QByteArray("FFFF");
    a.append(char(0x05)).append(char(online ? 0x01 : 0x00));
    return withCheck(a);
}
