#pragma once
// A non-blocking TCP client for the network paths: open() starts a connection and
// returns at once; its outcome arrives as connected() or failed(). send() writes
// at once on an open socket; on a closed one it starts the connection and keeps the
// bytes until connected(), for at most ConnectWaitMs: when the connection fails or
// takes longer, sendFailed() reports them lost, so a late connection never
// delivers stale clicks in a burst. written() names the bytes that went out.
// With a retry pace set, a failed or lost connection is tried again after that many
// milliseconds, the wait doubling with each failed attempt up to the retry ceiling
// (1 s, 2 s, 4 s ... 30 s), so a dead server is retried without spinning and a
// restarted one is found again; retryScheduled() says when. A connection that
// comes up starts the next series at the pace again. A user's close() never retries.
//
//   TcpLink link;
//   link.setRetryPaceMs(1000);                 // the relay link retries, WiFi does not
//   link.setEndpoint(host, port);
//   link.open();
//   connect(&link, &TcpLink::received, ...);   // each read event is one unit
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

class TcpLink : public QObject {
    Q_OBJECT
public:
    static constexpr int ConnectWaitMs = 5000;
    static constexpr int DefaultRetryCeilingMs = 30000;
    // The most the socket holds unread, and so the most one received() carries: a
    // peer that sends without end is slowed by TCP rather than filling memory.
    static constexpr qint64 ReadBufferBytes = 64 * 1024;

    explicit TcpLink(QObject *parent = nullptr);
    // A socket being destroyed reports its disconnect: nothing may reach this
    // half-destroyed object by then.
    ~TcpLink() override;

    void setEndpoint(const QString &host, quint16 port);
    QString host() const { return host_; }
    quint16 port() const { return port_; }

    // 0 = no retry after an error.
    void setRetryPaceMs(int ms) { retryPaceMs_ = ms; nextRetryMs_ = ms; }
    // The longest wait between two attempts (never below the pace).
    void setRetryCeilingMs(int ms) { retryCeilingMs_ = ms; }
    void setConnectWaitMs(int ms) { connectWait_.setInterval(ms); }
    int retryPaceMs() const { return retryPaceMs_; }

    // Starts connecting to the endpoint (closing what was open); false when there
    // is no host or port to connect to.
    bool open();
    // Closes the socket, drops queued bytes and stops a pending retry.
    void close();
    bool isOpen() const;
    bool isConnecting() const;

    // Writes bytes on an open socket; otherwise starts connecting and queues them.
    // False only when nothing can be sent: no endpoint, or the write failed.
    bool send(const QByteArray &bytes);

    int queuedCount() const { return int(queue_.size()); }

signals:
    void connected();
    void disconnected();
    // A connection attempt or an open connection failed; the socket is closed.
    void failed(const QString &reason);
    // Bytes queued by send() that could not go out because the connection failed.
    void sendFailed(int lostMessages);
    void received(const QByteArray &bytes);
    // The connection failed or was lost: the next attempt comes in ms.
    void retryScheduled(int ms);
    // Bytes handed to the socket (at once, or when the connection came up).
    void written(const QByteArray &bytes);

private:
    void onConnected();
    void onError();
    void onDisconnected();
    void dropQueued();
    void scheduleRetry();

    QTcpSocket socket_;
    QTimer retry_;
    QTimer connectWait_;
    QString host_;
    quint16 port_ = 0;
    int retryPaceMs_ = 0;
    int nextRetryMs_ = 0;
    int retryCeilingMs_ = DefaultRetryCeilingMs;
    bool userClosed_ = false;
    QList<QByteArray> queue_;
    bool closing_ = false;
};
