#include "relay_server.h"
#include "protocol/comm_fun.h"
#include "protocol/relay_messages.h"
#include <cstdio>

namespace {
const QByteArray HeartHead("\xA8\x80", 2);
const QByteArray DataHead("\xA8\x83", 2);
const QByteArray CheckOnLine("CheckOnLine?");

bool checkRight(const QByteArray &bytes, qsizetype at, int size)
{
    return at + size <= bytes.size()
        && TCommFun::SumCheckByte(bytes.mid(at, size - 1)) == bytes.at(at + size - 1);
}

bool heartbeatAt(const QByteArray &b, qsizetype at)
{
    return b.mid(at, 2) == HeartHead && checkRight(b, at, RelayAnswerSize) && quint8(b.at(at + 17)) == 0x02;
}

bool dataHeaderAt(const QByteArray &b, qsizetype at)
{
    return b.mid(at, 2) == DataHead && checkRight(b, at, SendDataHeaderSize);
}

// The next header at or after from, or the end.
qsizetype nextHeader(const QByteArray &b, qsizetype from)
{
    for (qsizetype i = from; i + 1 < b.size(); ++i)
        if (heartbeatAt(b, i) || dataHeaderAt(b, i))
            return i;
    return b.size();
}
} // namespace

RelayServer::RelayServer(bool verbose, QObject *parent) : QObject(parent), verbose_(verbose)
{
    connect(&server_, &QTcpServer::newConnection, this, &RelayServer::onNewConnection);
}

bool RelayServer::listen(const QHostAddress &address, quint16 port, QString *error)
{
    if (server_.listen(address, port))
        return true;
    if (error)
        *error = server_.errorString();
    return false;
}

QByteArray RelayServer::HeartbeatAnswer(const QByteArray &id, const QByteArray &zone)
{
    QByteArray a = HeartHead + id + zone;
    a.append(char(0x03)).append(char(0x00));
    return a.append(TCommFun::SumCheckByte(a));
}

QByteArray RelayServer::OnlineAnswer(const QByteArray &id, bool online)
{
    QByteArray a = HeartHead + id + QByteArray("FFFF");
    a.append(char(0x05)).append(char(online ? 0x01 : 0x00));
    return a.append(TCommFun::SumCheckByte(a));
}

void RelayServer::trace(const QString &line) const
{
    if (!verbose_)
        return;
    std::fprintf(stderr, "dtu-relay: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

void RelayServer::onNewConnection()
{
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        trace(QStringLiteral("connection from %1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort()));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onGone(socket); });
    }
}

void RelayServer::onGone(QTcpSocket *socket)
{
    for (auto it = byId_.begin(); it != byId_.end();) {
        if (it.value() == socket || it.value().isNull())
            it = byId_.erase(it);
        else
            ++it;
    }
    replyTo_.remove(socket);
    socket->deleteLater();
}

void RelayServer::registerId(QTcpSocket *socket, const QByteArray &id)
{
    if (byId_.value(id) != socket) {
        byId_.insert(id, socket);
        trace(QStringLiteral("registered %1").arg(QString::fromLatin1(id)));
    }
}

void RelayServer::write(QTcpSocket *to, const QByteArray &bytes)
{
    trace(QStringLiteral("tx ") + QString::fromLatin1(TCommFun::BytesToHex(bytes, true)));
    to->write(bytes);
}

void RelayServer::onRead(QTcpSocket *socket)
{
    const QByteArray bytes = socket->readAll();
    trace(QStringLiteral("rx ") + QString::fromLatin1(TCommFun::BytesToHex(bytes, true)));
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        if (heartbeatAt(bytes, pos)) {
            const QByteArray id = bytes.mid(pos + 2, 11);
            registerId(socket, id);
            write(socket, HeartbeatAnswer(id, bytes.mid(pos + 13, 4)));
            pos += RelayAnswerSize;
        } else if (dataHeaderAt(bytes, pos)) {
            const qsizetype end = nextHeader(bytes, pos + SendDataHeaderSize);
            handleMessage(socket, bytes.mid(pos + 2, 11), bytes.mid(pos + 17, 11),
                          bytes.mid(pos + SendDataHeaderSize, end - pos - SendDataHeaderSize));
            pos = end;
        } else {
            const qsizetype end = nextHeader(bytes, pos + 1);
            handleData(socket, bytes.mid(pos, end - pos));
            pos = end;
        }
    }
}

void RelayServer::handleMessage(QTcpSocket *from, const QByteArray &localId, const QByteArray &targetId,
                                const QByteArray &payload)
{
    registerId(from, localId);
    QTcpSocket *target = byId_.value(targetId);
    if (payload == CheckOnLine) {
        write(from, OnlineAnswer(targetId, target != nullptr));
        return;
    }
    if (!target) {
        trace(QStringLiteral("no connection for %1, data dropped").arg(QString::fromLatin1(targetId)));
        return;
    }
    replyTo_.insert(target, from);
    write(target, payload);
}

void RelayServer::handleData(QTcpSocket *from, const QByteArray &payload)
{
    QTcpSocket *to = replyTo_.value(from);
    if (!to) {
        trace(QStringLiteral("data from a connection nobody addressed, dropped"));
        return;
    }
    write(to, payload);
}

RelayServer::~RelayServer()
{
    for (QTcpSocket *socket : server_.findChildren<QTcpSocket *>())
        socket->disconnect(this);
}
