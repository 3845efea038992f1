#pragma once
// The device on the network paths: addressed frames A8 81 ID zone code flag ...
// check, answered with addressed replies that carry the device's own ID and zone:
//   0x80 read             -> 0x81 length(2) block (identifiers after the check
//                            byte ask for those items only)
//   0x81 length block     -> 0xA0 stored, 0xA1 refused
//   0x9A restart          -> 0xA0
//   0x82 factory restore  -> 0xA0
//   0x04 pin5 pin8        -> 0x05 pin5 pin8 (the outputs now set)
//   0x06                  -> 0x07 pin6 pin10 (the inputs)
// Over WiFi the tool connects to a TCP server of the device; through a relay the
// device is a client that registers with heartbeats and answers what is forwarded.
#include "device_state.h"
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

struct NetworkDeviceState {
    QByteArray id = "00000000000";
    QByteArray zone = "0000";
    quint8 outputs[2] = {0, 0};   // pins 5 and 8
    quint8 inputs[2] = {1, 0};    // pins 6 and 10
};

// The replies to every whole addressed frame in pending, which keeps what is not
// answered yet: a frame cut short by the read. A read frame's identifiers run to the
// next frame, or to the end once the connection has gone quiet. Other bytes are
// ignored.
QByteArray AnswerAddressedFrames(DeviceState &device, NetworkDeviceState &net, QByteArray &pending, bool quiet,
                                 QStringList *notes = nullptr);

// The requests of one connection, gathered across reads as the tool gathers replies:
// a frame cut by a read waits for its rest, up to StaleMs after the last byte; a
// read frame's identifiers end when the connection has been quiet for QuietMs.
class AddressedRequestGatherer : public QObject {
    Q_OBJECT
public:
    static constexpr int QuietMs = 50;
    static constexpr int StaleMs = 3000;
    // Far above the longest frame (a write of 65535 bytes): more is a hostile peer.
    static constexpr qsizetype MaxPending = 128 * 1024;

    AddressedRequestGatherer(DeviceState &device, NetworkDeviceState &net, QObject *parent = nullptr);
    void feed(const QByteArray &bytes);
    void reset();

signals:
    void answered(const QByteArray &reply, const QStringList &notes);

private:
    void answer(bool quiet);

    DeviceState &device_;
    NetworkDeviceState &net_;
    QByteArray pending_;
    QTimer quiet_;
    QTimer stale_;
};

// A8 81 id zone code 01 payload check.
QByteArray BuildAddressedReply(const NetworkDeviceState &net, quint8 code, const QByteArray &payload);

// The WiFi access point: a TCP server on 127.0.0.1.
class WiFiDeviceServer : public QObject {
    Q_OBJECT
public:
    WiFiDeviceServer(DeviceState &device, NetworkDeviceState &net, bool verbose, QObject *parent = nullptr);
    // A socket being destroyed reports its disconnect: nothing may reach this
    // half-destroyed object by then.
    ~WiFiDeviceServer() override;
    bool listen(quint16 port, QString *error);
    quint16 port() const { return server_.serverPort(); }

private:
    DeviceState &device_;
    NetworkDeviceState &net_;
    bool verbose_;
    QTcpServer server_;
};

// The relay client: heartbeat at connect and every HeartbeatMs, reconnect after
// RetryMs when the server is gone.
class RelayDeviceClient : public QObject {
    Q_OBJECT
public:
    static constexpr int HeartbeatMs = 20000;
    static constexpr int RetryMs = 1000;

    RelayDeviceClient(DeviceState &device, NetworkDeviceState &net, bool verbose, QObject *parent = nullptr);
    // A socket being destroyed reports its disconnect: nothing may reach this
    // half-destroyed object by then.
    ~RelayDeviceClient() override;
    void start(const QString &host, quint16 port);

private:
    void heartbeat();
    void onRead();
    void onAnswered(const QByteArray &reply, const QStringList &notes);

    DeviceState &device_;
    NetworkDeviceState &net_;
    bool verbose_;
    QTcpSocket socket_;
    AddressedRequestGatherer requests_;
    QTimer heart_;
    QTimer retry_;
    QString host_;
    quint16 port_ = 0;
};
