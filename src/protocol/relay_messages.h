#pragma once
// Messages between the tool and a relay server. Tool to server: the heartbeat
// (A8 80, LocalId, LocalZone, 02 00, check; 20 bytes) and the data message (A8 83,
// LocalId, 00 00 00 01, TargetId, check; then the payload). Server to tool: the
// heartbeat answer (byte 17 = 0x03) and the online-check answer (byte 17 = 0x05,
// bytes 13..16 "FFFF", byte 18 the state); everything else is device data.
#include <QByteArray>
#include <QString>

constexpr int RelayAnswerSize = 20;
constexpr int SendDataHeaderSize = 29;

QByteArray BuildHeartData(const QByteArray &localId, const QByteArray &localZone);

// rawSend nonzero: the payload alone, without the relay header.
QByteArray WrapSendData(const QByteArray &localId, const QByteArray &targetId,
                        const QByteArray &payload, int rawSend);

// The message for a command word: "SendData" wraps data, "HeartData" is the
// heartbeat (data unused); any other word gives an empty message.
QByteArray BuildRelayMessage(const QString &commandWord, const QByteArray &data,
                             const QByteArray &localId, const QByteArray &localZone,
                             const QByteArray &targetId, int rawSend);

struct RelayAnswer {
    enum Kind { DeviceData, Heartbeat, OnlineCheck } kind = DeviceData;
    QByteArray deviceId; // online check: the device asked about
    bool online = false; // online check: state byte nonzero
};

RelayAnswer ClassifyRelayMessage(const QByteArray &data, const QByteArray &localId,
                                 const QByteArray &localZone);

// Cuts the 20-byte relay answers addressed to localId out of device data. Only
// the first A8 80 is looked at each round; one for another ID stops the cutting.
QByteArray StripRelayAnswers(QByteArray data, const QByteArray &localId);

// What the bytes at the start of a buffer hold, for a relay server scanning a
// stream: a whole heartbeat (20 bytes, byte 17 0x02) or a whole data-message header
// (29 bytes, bytes 13..16 00 00 00 01), each with its check byte right; Partial when
// the bytes so far could still become one of them; None otherwise. Looks at no more
// than 29 bytes and allocates nothing.
enum class RelayHead { None, Partial, Heartbeat, DataHeader };
RelayHead RelayHeadAt(const char *bytes, qsizetype size);

// The server's answers, laid out like the heartbeat: A8 80 ID zone 03 00 check, and
// A8 80 ID "FFFF" 05 state check (state 01 online, 00 offline).
QByteArray BuildHeartbeatAnswer(const QByteArray &id, const QByteArray &zone);
QByteArray BuildOnlineAnswer(const QByteArray &id, bool online);
