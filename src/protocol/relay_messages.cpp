/*
 * Builds and recognizes relay-server messages. Outgoing heartbeats and data headers end in the sum
 * check that withCheck appends. Incoming answers are recognized by the A8 80 head and fixed byte
 * positions.
 */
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
    // With an 11-byte ID and a 4-byte zone this is 2 + 11 + 4 + 2 + 1 = 20 bytes; the lengths are
    // not checked here.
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
    // The check covers only the 29-byte header; the payload follows it unchecked.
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
    // At least 18 bytes are needed to read the code at byte 17. A missing state byte reads as
    // offline.
    if (!data.startsWith(AnswerHead) || data.size() < 18)
        return a;
    const auto code = quint8(data.at(17));
    // A heartbeat answer must match both the ID and the zone, while an online check ignores
    // localId.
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
        // Each round removes 20 bytes, or the rest of the data if fewer remain, so the loop ends.
        // The first A8 80 with a different ID stops it and leaves any later answers in place.
        if (at < 0 || data.mid(at + 2, 11) != localId)
            return data;
        data.remove(at, RelayAnswerSize);
    }
}
