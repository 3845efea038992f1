#pragma once
// The relay server link (ClientSocket1): a TCP connection to the relay server for
// the relay messages and the device data that comes back, and UDP datagrams for
// NetworkSend when the protocol is "UDP"; answers to those datagrams come back on
// the same UDP socket.
//
//   RelayLink relay;
//   relay.tcp().setEndpoint(host, tcpPort);
//   relay.tcp().open();
//   relay.setIdentity({localId, localZone, targetId, rawSend});
//   relay.NetworkSend("SendData", frame, "TCP", host, udpPort);
#include "links/tcp_link.h"
#include <QByteArray>
#include <QObject>
#include <QUdpSocket>

// Who the tool is at the relay server and where data messages go.
struct RelayIdentity {
    QByteArray localId = "00000000000";
    QByteArray localZone = "0000";
    QByteArray targetId = "00000000000";
    int rawSend = 0;
};

class RelayLink : public QObject {
    Q_OBJECT
public:
    enum class SendResult { Sent, Nothing, TcpFailed, UdpFailed };

    // The pace of reconnect attempts after an error.
    static constexpr int DefaultRetryPaceMs = 1000;

    explicit RelayLink(QObject *parent = nullptr);

    TcpLink &tcp() { return tcp_; }
    const TcpLink &tcp() const { return tcp_; }
    void setIdentity(const RelayIdentity &identity) { identity_ = identity; }
    const RelayIdentity &identity() const { return identity_; }

    // The relay message of commandWord around data ("SendData", "HeartData"; any
    // other word an empty message). "UDP": a datagram to host and udpPort; "TCP":
    // written on the TCP link (connecting first when closed); any other protocol
    // sends nothing. The bytes that went out are given in *message.
    SendResult NetworkSend(const QString &commandWord, const QByteArray &data, const QString &protocol,
                           const QString &host, quint16 udpPort, QByteArray *message = nullptr);

    SendResult TcpRelaySend(const QByteArray &message);
    // Does nothing (Nothing) when the message or the host is empty; UdpFailed
    // without a port.
    SendResult UdpRelaySend(const QByteArray &message, const QString &host, quint16 udpPort);

signals:
    // A datagram to a host name could not go out (the name did not resolve).
    void udpSendFailed();
    void datagramSent(const QByteArray &message);
    // What the relay server sent back by UDP.
    void datagramReceived(const QByteArray &bytes);

private:
    bool writeDatagram(const QByteArray &message, const QHostAddress &address, quint16 port);

    TcpLink tcp_;
    QUdpSocket udp_;
    RelayIdentity identity_;
};
