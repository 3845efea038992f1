/*
 * Sends relay messages over TCP or UDP and reports UDP traffic. NetworkSend() builds the message
 * from the identity and passes it to TcpRelaySend() or UdpRelaySend(), and the UDP socket's
 * readyRead handler emits each non-empty datagram it receives.
 */
#include "links/relay_link.h"
#include "protocol/relay_messages.h"
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>

RelayLink::RelayLink(QObject *parent) : QObject(parent)
{
    tcp_.setRetryPaceMs(DefaultRetryPaceMs);
    connect(&udp_, &QUdpSocket::readyRead, this, [this] {
        // All pending datagrams are drained in one pass; empty ones are dropped.
        while (udp_.hasPendingDatagrams()) {
            const QByteArray bytes = udp_.receiveDatagram().data();
            if (!bytes.isEmpty())
                emit datagramReceived(bytes);
        }
    });
}

bool RelayLink::writeDatagram(const QByteArray &message, const QHostAddress &address, quint16 port)
{
    // A short write or an error (-1) counts as failure, and datagramSent is emitted only after a
    // full write.
    if (udp_.writeDatagram(message, address, port) != message.size())
        return false;
    emit datagramSent(message);
    return true;
}

RelayLink::SendResult RelayLink::NetworkSend(const QString &commandWord, const QByteArray &data,
                                             const QString &protocol, const QString &host,
                                             quint16 udpPort, QByteArray *message)
{
    const QByteArray bytes = BuildRelayMessage(commandWord, data, identity_.localId, identity_.localZone,
                                               identity_.targetId, identity_.rawSend);
    // *message gets the built bytes even when the protocol then sends nothing.
    if (message)
        *message = bytes;
    // Protocol names must match exactly, so "udp" in lower case sends nothing.
    if (protocol == QLatin1String("UDP"))
        return UdpRelaySend(bytes, host, udpPort);
    if (protocol == QLatin1String("TCP"))
        return TcpRelaySend(bytes);
    return SendResult::Nothing;
}

RelayLink::SendResult RelayLink::TcpRelaySend(const QByteArray &message)
{
    return tcp_.send(message) ? SendResult::Sent : SendResult::TcpFailed;
}

RelayLink::SendResult RelayLink::UdpRelaySend(const QByteArray &message, const QString &host, quint16 udpPort)
{
    if (message.isEmpty() || host.isEmpty())
        return SendResult::Nothing;
    if (udpPort == 0)
        return SendResult::UdpFailed;
    QHostAddress address;
    // A literal address goes out at once, and its result is known here.
    if (address.setAddress(host))
        return writeDatagram(message, address, udpPort) ? SendResult::Sent : SendResult::UdpFailed;
    // A name is looked up without waiting; the datagram goes out with the answer.
    QHostInfo::lookupHost(host, this, [this, message, udpPort](const QHostInfo &info) {
        if (info.addresses().isEmpty() || !writeDatagram(message, info.addresses().first(), udpPort))
            emit udpSendFailed();
    });
    // For a host name, Sent only means the lookup has started; a failed lookup or write shows up
    // later as udpSendFailed.
    return SendResult::Sent;
}
