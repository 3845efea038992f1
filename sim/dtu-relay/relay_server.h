#pragma once
// A relay server: tools and devices keep a TCP connection to it and it forwards
// data between them by device ID.
//   - A heartbeat A8 80 ID zone 02 00 check registers the connection under ID and is
//     answered A8 80 ID zone 03 00 check.
//   - A data message A8 83 LocalId 00 00 00 01 TargetId check payload registers the
//     sender under LocalId. The payload "CheckOnLine?" is answered A8 80 TargetId
//     "FFFF" 05 state check (state 01 when TargetId has a connection, else 00);
//     any other payload goes, alone, to the connection registered under TargetId,
//     and that connection's data without a header goes back to the sender.
//   - Data without a header from a connection goes to the last one that sent it a
//     data message; with nobody to take it, it is dropped.
// A read is split at every header whose check byte is right; a payload runs to the
// next such header or to the end of the read.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class RelayServer : public QObject {
    Q_OBJECT
public:
    explicit RelayServer(bool verbose, QObject *parent = nullptr);
    // A socket being destroyed reports its disconnect: nothing may reach this
    // half-destroyed object by then.
    ~RelayServer() override;

    bool listen(const QHostAddress &address, quint16 port, QString *error);
    quint16 port() const { return server_.serverPort(); }

    // The answers the server builds (check byte: sum of the bytes before it).
    static QByteArray HeartbeatAnswer(const QByteArray &id, const QByteArray &zone);
    static QByteArray OnlineAnswer(const QByteArray &id, bool online);

private:
    void onNewConnection();
    void onRead(QTcpSocket *socket);
    void onGone(QTcpSocket *socket);
    void handleData(QTcpSocket *from, const QByteArray &payload);
    void handleMessage(QTcpSocket *from, const QByteArray &localId, const QByteArray &targetId,
                       const QByteArray &payload);
    void registerId(QTcpSocket *socket, const QByteArray &id);
    void write(QTcpSocket *to, const QByteArray &bytes);
    void trace(const QString &line) const;

    QTcpServer server_;
    bool verbose_;
    QHash<QByteArray, QPointer<QTcpSocket>> byId_;
    QHash<QTcpSocket *, QPointer<QTcpSocket>> replyTo_;
};
