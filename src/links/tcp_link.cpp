/*
 * Runs one QTcpSocket through its connect, error and disconnect signals. closing_ is set around
 * deliberate aborts so the handlers ignore what the socket reports then, and userClosed_ keeps a
 * user's close from scheduling a retry. Bytes sent while unconnected wait in queue_ until
 * onConnected writes them or connectWait_ expires and dropQueued reports them lost; retry_ calls
 * open() again after the wait scheduleRetry computes.
 */
#include "links/tcp_link.h"
#include <utility>

TcpLink::TcpLink(QObject *parent) : QObject(parent)
{
    retry_.setSingleShot(true);
    connectWait_.setSingleShot(true);
    connectWait_.setInterval(ConnectWaitMs);
    connect(&connectWait_, &QTimer::timeout, this, &TcpLink::dropQueued);
    connect(&retry_, &QTimer::timeout, this, [this] { open(); });
    connect(&socket_, &QTcpSocket::connected, this, &TcpLink::onConnected);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &TcpLink::onError);
    connect(&socket_, &QTcpSocket::disconnected, this, &TcpLink::onDisconnected);
    socket_.setReadBufferSize(ReadBufferBytes);
    // What the buffer holds, not readAll(): that goes on reading while a fast peer
    // keeps sending, without bound.
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        const QByteArray bytes = socket_.read(socket_.bytesAvailable());
        if (!bytes.isEmpty())
            emit received(bytes);
    });
}

void TcpLink::setEndpoint(const QString &host, quint16 port)
{
    host_ = host;
    port_ = port;
}

bool TcpLink::open()
{
    // A pending retry would otherwise open again over this attempt; a new open also allows retries
    // again.
    retry_.stop();
    userClosed_ = false;
    if (socket_.state() != QAbstractSocket::UnconnectedState) {
        closing_ = true;
        socket_.abort();
        closing_ = false;
    }
    if (host_.isEmpty() || port_ == 0)
        return false;
    socket_.connectToHost(host_, port_);
    return true;
}

void TcpLink::close()
{
    retry_.stop();
    connectWait_.stop();
    queue_.clear();
    userClosed_ = true;
    nextRetryMs_ = retryPaceMs_;
    if (socket_.state() == QAbstractSocket::UnconnectedState)
        return;
    closing_ = false; // a user's close is reported as a disconnect
    // disconnectFromHost may wait for unwritten data; abort ends the connection at once.
    // onDisconnected still runs, but userClosed_ stops the retry.
    socket_.disconnectFromHost();
    if (socket_.state() != QAbstractSocket::UnconnectedState)
        socket_.abort();
}

bool TcpLink::isOpen() const
{
    return socket_.state() == QAbstractSocket::ConnectedState;
}

bool TcpLink::isConnecting() const
{
    const auto s = socket_.state();
    return s == QAbstractSocket::HostLookupState || s == QAbstractSocket::ConnectingState;
}

bool TcpLink::send(const QByteArray &bytes)
{
    if (isOpen()) {
        // A partial write counts as a failure and emits no written().
        if (socket_.write(bytes) != bytes.size())
            return false;
        emit written(bytes);
        return true;
    }
    if (!isConnecting() && !open())
        return false;
    queue_.append(bytes);
    // Timed from the first queued message; later ones do not extend it, so bytes queued at 0 s and
    // at 4 s are both dropped at 5 s.
    if (!connectWait_.isActive())
        connectWait_.start();
    return true;
}

void TcpLink::dropQueued()
{
    const int lost = int(queue_.size());
    queue_.clear();
    if (lost > 0)
        emit sendFailed(lost);
}

void TcpLink::scheduleRetry()
{
    if (retryPaceMs_ <= 0 || userClosed_)
        return;
    // With pace 1000 and ceiling 30000 the waits run 1, 2, 4, 8, 16, 30, 30 s; a ceiling below the
    // pace keeps every wait at the pace.
    const int wait = qMax(nextRetryMs_, retryPaceMs_);
    nextRetryMs_ = qMin(wait * 2, qMax(retryCeilingMs_, retryPaceMs_));
    retry_.start(wait);
    emit retryScheduled(wait);
}

void TcpLink::onConnected()
{
    connectWait_.stop();
    nextRetryMs_ = retryPaceMs_;
    // Emptied before connected() is emitted, so what its slots do to queue_ does not touch the
    // list being written.
    const QList<QByteArray> queued = std::exchange(queue_, {});
    emit connected();
    for (const QByteArray &bytes : queued)
        if (socket_.write(bytes) == bytes.size())
            emit written(bytes);
}

void TcpLink::onError()
{
    if (closing_)
        return;
    const QString reason = socket_.errorString();
    const int lost = int(queue_.size());
    queue_.clear();
    connectWait_.stop();
    // onDisconnected reports a remote close and schedules the retry.
    if (socket_.error() == QAbstractSocket::RemoteHostClosedError)
        return; // the disconnect reports it
    closing_ = true;
    socket_.abort();
    closing_ = false;
    emit failed(reason);
    if (lost > 0)
        emit sendFailed(lost);
    scheduleRetry();
}

void TcpLink::onDisconnected()
{
    if (closing_)
        return;
    queue_.clear();
    emit disconnected();
    scheduleRetry();
}

TcpLink::~TcpLink()
{
    socket_.disconnect(this);
}
