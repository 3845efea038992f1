/*
 * Answers addressed network frames for the simulated device over two paths: a local TCP server
 * standing in for the WiFi link, and a TCP client that registers with a relay. Bytes from either
 * socket go into an AddressedRequestGatherer, which keeps them across reads and passes them to
 * AnswerAddressedFrames. That function answers each whole frame, keeps an unfinished one in the
 * pending buffer, and changes the shared DeviceState and NetworkDeviceState. The gatherer's
 * answered signal carries the replies and trace notes back to the connection, which writes the
 * replies through SendShaped.
 */
#include "network_device.h"
#include "reply_shaping.h"
#include "device_commands.h"
#include "protocol/comm_fun.h"
#include "protocol/frames.h"
#include "protocol/relay_messages.h"
#include <cstdio>

namespace {
const QByteArray AddressedHead("\xA8\x81", 2);
// The 19 bytes are the two head bytes, the 11-byte ID and 4-byte zone of NetworkDeviceState's
// defaults, then code and flag. So the code sits at offset 17 and the first byte after the header
// at offset 19.
constexpr int HeaderSize = 19; // A8 81, ID, zone, code, flag

// Writes one line to stderr only when verbose, flushed at once so each line appears as it happens.
void trace(bool verbose, const char *who, const QString &line)
{
    if (!verbose)
        return;
    std::fprintf(stderr, "dtu-sim (%s): %s\n", who, line.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Runs the serial command of the same meaning on the device state.
void runDeviceCommand(DeviceState &device, quint8 directCode)
{
    // Only kind and code are set. The command is run for its effect on the device state, and its
    // answer is dropped because the caller builds the network reply.
    DeviceRequest request;
    request.kind = DeviceRequest::DirectFrame;
    request.code = directCode;
    AnswerDeviceCommand(device, request);
    // The network link stays a configuration link after a restart.
    device.configurationMode = true;
}
} // namespace

QByteArray BuildAddressedReply(const NetworkDeviceState &net, quint8 code, const QByteArray &payload)
{
    QByteArray r = AddressedHead + net.id + net.zone;
    r.append(char(code)).append(char(0x01)).append(payload);
    // The check byte is SumCheckByte over every byte before it, head included; with an empty
    // payload the reply is 20 bytes.
    return r.append(TCommFun::SumCheckByte(r));
}

QByteArray AnswerAddressedFrames(DeviceState &device, NetworkDeviceState &net, QByteArray &pending, bool quiet,
                                 QStringList *notes)
{
    // A read-only view of pending for the scan. Pending itself is trimmed only after the loop,
    // once it is known where the unanswered bytes begin.
    const QByteArray &bytes = pending;
    QByteArray out;
    auto note = [notes](const QString &n) { if (notes) notes->append(n); };
    // Bytes before the first head are noise and are never answered; if no head is found the loop
    // does not run and only the tail handling below applies.
    qsizetype pos = bytes.indexOf(AddressedHead);
    // Where the bytes not yet answered begin: an unfinished frame waits there.
    qsizetype unfinished = -1;
    while (pos >= 0) {
        // Every frame is at least the header plus a check byte (20 bytes); fewer bytes after a
        // head mean the frame is still arriving.
        if (pos + HeaderSize + 1 > bytes.size()) {
            unfinished = pos;
            break;
        }
        const auto code = quint8(bytes.at(pos + 17));
        // Restart, factory restore and input read have no payload, so they keep this end; cases
        // with a payload move next further.
        qsizetype next = pos + HeaderSize + 1; // header and check byte
        switch (code) {
        case Cmd::ReadAllNetwork: {
            // The identifiers asked for run to the next frame or, the connection
            // having gone quiet, to the end.
            qsizetype end = bytes.indexOf(AddressedHead, next);
            // While the connection may still be sending, a read with no following frame is held
            // back whole. The quiet timer later calls again with quiet set, and then the
            // identifiers run to the end.
            if (end < 0 && !quiet) {
                unfinished = pos;
                break;
            }
            if (end < 0)
                end = bytes.size();
            const QByteArray ids = bytes.mid(next, end - next);
            // No identifiers after the check byte asks for the whole block; otherwise only the
            // items under those identifiers are sent. E.g. ids 03 05 answer the items held under
            // 03, then those under 05.
            const QByteArray block = ids.isEmpty() ? device.parameters.block() : device.parameters.itemsFor(ids);
            // The reply is the two-byte length, then the block, both capped at 0xFFFF, the most
            // the length field can state. The read is answered under the write code, as the
            // header's table lists.
            const QByteArray length = TCommFun::HexToBytes(TCommFun::IntToHex(quint64(qMin<qsizetype>(block.size(), 0xFFFF)), 2));
            out += BuildAddressedReply(net, Cmd::WriteNetwork, length + block.left(0xFFFF));
            note(QStringLiteral("read answered"));
            // The identifiers are consumed, so scanning resumes at the next head or stops at the
            // end.
            next = end;
            break;
        }
        case Cmd::WriteNetwork: {
            // The two-byte big-endian length follows the flag directly, at offsets 19 and 20, and
            // the block starts at 21, with the check byte after it. E.g. length 00 03 puts the
            // block at 21 to 23, the check at 24 and the next frame at 25.
            const int length = pos + HeaderSize + 2 <= bytes.size()
                ? (quint8(bytes.at(pos + 19)) << 8) | quint8(bytes.at(pos + 20)) : -1;
            if (length < 0 || pos + 21 + length + 1 > bytes.size()) {
                unfinished = pos;
                break;
            }
            const QByteArray block = bytes.mid(pos + 21, length);
            // With forgetWrites the write goes to a copy of the store, so the reply still tells
            // whether the block would be accepted while the held parameters stay as they were;
            // refuseWrites fails every write.
            const bool stored = block.size() == length && !device.refuseWrites
                && (device.forgetWrites ? ParameterStore(device.parameters).write(block) : device.parameters.write(block));
            out += BuildAddressedReply(net, stored ? Cmd::NetWriteOk : Cmd::NetWriteFailed, {});
            note(stored ? QStringLiteral("parameters written") : QStringLiteral("write refused"));
            next = pos + 21 + length + 1;
            break;
        }
        case Cmd::Restart:
            // Both commands map to the serial command of the same meaning and are answered with
            // the success code whatever that command did.
            runDeviceCommand(device, Cmd::Restart);
            out += BuildAddressedReply(net, Cmd::NetWriteOk, {});
            note(QStringLiteral("restarted"));
            break;
        case Cmd::FactoryNetwork:
            runDeviceCommand(device, Cmd::FactorySerial);
            out += BuildAddressedReply(net, Cmd::NetWriteOk, {});
            note(QStringLiteral("factory parameters restored"));
            break;
        case Cmd::SetIo:
            // Two pin bytes follow the header, then the check byte, so 22 bytes are needed.
            if (pos + HeaderSize + 3 > bytes.size()) {
                unfinished = pos;
                break;
            }
            for (int i = 0; i < 2; ++i) {
                const auto v = quint8(bytes.at(pos + HeaderSize + i));
                // Only 0 or 1 changes a pin; any other value leaves that output as it was. The
                // reply reports the outputs now set, e.g. request 01 07 sets pin 5 to 1 and leaves
                // pin 8 alone.
                if (v <= 1)
                    net.outputs[i] = v;
            }
            out += BuildAddressedReply(net, Cmd::SetIoReply, QByteArray(1, char(net.outputs[0])) + char(net.outputs[1]));
            note(QStringLiteral("outputs set"));
            next = pos + HeaderSize + 3;
            break;
        case Cmd::ReadIo:
            out += BuildAddressedReply(net, Cmd::ReadIoReply, QByteArray(1, char(net.inputs[0])) + char(net.inputs[1]));
            note(QStringLiteral("inputs read"));
            break;
        default:
            note(QStringLiteral("addressed frame with code %1 not handled").arg(QString::fromLatin1(TCommFun::IntToHex(code, 1))));
            // Skipping only the head bytes lets a head that appears inside this unknown frame
            // start the next scan.
            next = pos + 2;
            break;
        }
        // An unfinished frame stops the scan, so later frames wait behind it and replies keep the
        // order of the requests.
        if (unfinished >= 0)
            break;
        pos = bytes.indexOf(AddressedHead, next);
    }
    if (unfinished < 0) {
        // Everything is answered or noise; a last A8 may begin the next frame.
        const bool headBegins = !pending.isEmpty() && pending.endsWith(AddressedHead.left(1));
        // E.g. bytes ending in A8 keep just that A8, so an 81 at the start of the next read
        // completes the head; anything else is dropped.
        pending = headBegins ? AddressedHead.left(1) : QByteArray();
    } else {
        // Noise before the unfinished frame is dropped; the frame's own bytes stay at the start of
        // pending.
        pending.remove(0, unfinished);
    }
    return out;
}

AddressedRequestGatherer::AddressedRequestGatherer(DeviceState &device, NetworkDeviceState &net, QObject *parent)
    : QObject(parent), device_(device), net_(net)
{
    // Both timers are single-shot and restarted by answer on each feed, so they count from the
    // last byte received.
    quiet_.setSingleShot(true);
    quiet_.setInterval(QuietMs);
    connect(&quiet_, &QTimer::timeout, this, [this] { answer(true); });
    stale_.setSingleShot(true);
    stale_.setInterval(StaleMs);
    connect(&stale_, &QTimer::timeout, this, [this] {
        reset();
        // The dropped bytes are reported only as a note with no reply, which the connection traces
        // and does not send.
        emit answered({}, {QStringLiteral("unfinished request dropped")});
    });
}

void AddressedRequestGatherer::feed(const QByteArray &bytes)
{
    pending_ += bytes;
    // The cap is checked after appending, so one oversized read is caught too; everything pending
    // is dropped, including any whole frames it held.
    if (pending_.size() > MaxPending) {
        reset();
        emit answered({}, {QStringLiteral("request longer than any frame dropped")});
        return;
    }
    answer(false);
}

void AddressedRequestGatherer::reset()
{
    pending_.clear();
    quiet_.stop();
    stale_.stop();
}

void AddressedRequestGatherer::answer(bool quiet)
{
    QStringList notes;
    const QByteArray reply = AnswerAddressedFrames(device_, net_, pending_, quiet, &notes);
    if (pending_.isEmpty()) {
        quiet_.stop();
        stale_.stop();
    } else if (!quiet) {
        quiet_.start();
        stale_.start();
    }
    // Nothing is emitted when a pass neither answered nor noted anything, e.g. while a frame is
    // still arriving.
    if (!reply.isEmpty() || !notes.isEmpty())
        emit answered(reply, notes);
}

WiFiDeviceServer::WiFiDeviceServer(DeviceState &device, NetworkDeviceState &net, bool verbose, QObject *parent)
    : QObject(parent), device_(device), net_(net), verbose_(verbose)
{
    // Each accepted socket gets its own gatherer, parented to the socket so it goes when the
    // socket is deleted after disconnect; pending bytes never mix between connections.
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            trace(verbose_, "wifi", QStringLiteral("tool connected"));
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto *requests = new AddressedRequestGatherer(device_, net_, socket);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, requests] {
                const QByteArray bytes = socket->readAll();
                trace(verbose_, "wifi", QStringLiteral("rx ") + QString::fromLatin1(TCommFun::BytesToHex(bytes, true)));
                requests->feed(bytes);
            });
            connect(requests, &AddressedRequestGatherer::answered, this,
                    [this, socket](const QByteArray &reply, const QStringList &notes) {
                        for (const QString &n : notes)
                            trace(verbose_, "wifi", n);
                        if (reply.isEmpty())
                            return;
                        trace(verbose_, "wifi", QStringLiteral("tx ") + QString::fromLatin1(TCommFun::BytesToHex(reply, true)));
                        // The socket is the shaping context, so a delayed second half or paced
                        // bytes stop once the socket is deleted.
                        SendShaped(device_.replyShape, socket, [socket](const QByteArray &b) { socket->write(b); }, reply);
                    });
        }
    });
}

bool WiFiDeviceServer::listen(quint16 port, QString *error)
{
    // Only the loopback address is bound; on failure error must point to a string.
    if (server_.listen(QHostAddress::LocalHost, port))
        return true;
    *error = server_.errorString();
    return false;
}

RelayDeviceClient::RelayDeviceClient(DeviceState &device, NetworkDeviceState &net, bool verbose, QObject *parent)
    : QObject(parent), device_(device), net_(net), verbose_(verbose), requests_(device, net)
{
    // One gatherer serves the single relay socket for the whole life of the client.
    connect(&requests_, &AddressedRequestGatherer::answered, this, &RelayDeviceClient::onAnswered);
    heart_.setInterval(HeartbeatMs);
    retry_.setSingleShot(true);
    retry_.setInterval(RetryMs);
    connect(&heart_, &QTimer::timeout, this, &RelayDeviceClient::heartbeat);
    connect(&retry_, &QTimer::timeout, this, [this] { socket_.connectToHost(host_, port_); });
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        trace(verbose_, "relay", QStringLiteral("connected"));
        // Bytes left from a previous connection are dropped before the heartbeat registers the
        // device again.
        requests_.reset();
        heartbeat();
        heart_.start();
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this] {
        trace(verbose_, "relay", socket_.errorString());
        heart_.stop();
        // Abort resets the socket so that the retry timer's connectToHost, with the host and port
        // saved by start, can run after RetryMs.
        socket_.abort();
        retry_.start();
    });
    connect(&socket_, &QTcpSocket::readyRead, this, &RelayDeviceClient::onRead);
}

void RelayDeviceClient::start(const QString &host, quint16 port)
{
    host_ = host;
    port_ = port;
    socket_.connectToHost(host_, port_);
}

void RelayDeviceClient::heartbeat()
{
    // The heartbeat carries the device's ID and zone; it is sent at each connect and then by
    // heart_.
    socket_.write(BuildHeartData(net_.id, net_.zone));
}

void RelayDeviceClient::onRead()
{
    // StripRelayAnswers filters the read by the device ID first; a read that leaves nothing is
    // neither traced nor fed.
    const QByteArray bytes = StripRelayAnswers(socket_.readAll(), net_.id);
    if (bytes.isEmpty())
        return;
    trace(verbose_, "relay", QStringLiteral("rx ") + QString::fromLatin1(TCommFun::BytesToHex(bytes, true)));
    requests_.feed(bytes);
}

void RelayDeviceClient::onAnswered(const QByteArray &reply, const QStringList &notes)
{
    for (const QString &n : notes)
        trace(verbose_, "relay", n);
    if (reply.isEmpty())
        return;
    trace(verbose_, "relay", QStringLiteral("tx ") + QString::fromLatin1(TCommFun::BytesToHex(reply, true)));
    // The context is this, not the socket, so a single pacer per client serves every reply.
    SendShaped(device_.replyShape, this, [this](const QByteArray &b) { socket_.write(b); }, reply);
}

WiFiDeviceServer::~WiFiDeviceServer()
{
    // Accepted sockets are children of the QTcpServer, so this finds the connections still open.
    for (QTcpSocket *socket : server_.findChildren<QTcpSocket *>())
        socket->disconnect(this);
}

RelayDeviceClient::~RelayDeviceClient()
{
    socket_.disconnect(this);
}
