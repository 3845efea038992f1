#include "network_device.h"
#include "reply_shaping.h"
#include "device_commands.h"
#include "protocol/comm_fun.h"
#include "protocol/frames.h"
#include "protocol/relay_messages.h"
#include <cstdio>

namespace {
const QByteArray AddressedHead("\xA8\x81", 2);
constexpr int HeaderSize = 19; // A8 81, ID, zone, code, flag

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
    return r.append(TCommFun::SumCheckByte(r));
}

QByteArray AnswerAddressedFrames(DeviceState &device, NetworkDeviceState &net, const QByteArray &bytes,
                                 QStringList *notes)
{
    QByteArray out;
    auto note = [notes](const QString &n) { if (notes) notes->append(n); };
    qsizetype pos = bytes.indexOf(AddressedHead);
    while (pos >= 0 && pos + HeaderSize + 1 <= bytes.size()) {
        const auto code = quint8(bytes.at(pos + 17));
        qsizetype next = pos + HeaderSize + 1; // header and check byte
        switch (code) {
        case Cmd::ReadAllNetwork: {
            qsizetype end = bytes.indexOf(AddressedHead, next);
            if (end < 0)
                end = bytes.size();
            const QByteArray ids = bytes.mid(next, end - next);
            const QByteArray block = ids.isEmpty() ? device.parameters.block() : device.parameters.itemsFor(ids);
            const QByteArray length = TCommFun::HexToBytes(TCommFun::IntToHex(quint64(qMin<qsizetype>(block.size(), 0xFFFF)), 2));
            out += BuildAddressedReply(net, Cmd::WriteNetwork, length + block.left(0xFFFF));
            note(QStringLiteral("read answered"));
            next = end;
            break;
        }
        case Cmd::WriteNetwork: {
            if (pos + HeaderSize + 2 > bytes.size())
                return out;
            const int length = (quint8(bytes.at(pos + 19)) << 8) | quint8(bytes.at(pos + 20));
            const QByteArray block = bytes.mid(pos + 21, length);
            const bool stored = block.size() == length && !device.refuseWrites
                && (device.forgetWrites ? ParameterStore(device.parameters).write(block) : device.parameters.write(block));
            out += BuildAddressedReply(net, stored ? Cmd::NetWriteOk : Cmd::NetWriteFailed, {});
            note(stored ? QStringLiteral("parameters written") : QStringLiteral("write refused"));
            next = pos + 21 + length + 1;
            break;
        }
        case Cmd::Restart:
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
            if (pos + HeaderSize + 2 > bytes.size())
                return out;
            for (int i = 0; i < 2; ++i) {
                const auto v = quint8(bytes.at(pos + HeaderSize + i));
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
            next = pos + 2;
            break;
        }
        pos = bytes.indexOf(AddressedHead, next);
    }
    return out;
}

WiFiDeviceServer::WiFiDeviceServer(DeviceState &device, NetworkDeviceState &net, bool verbose, QObject *parent)
    : QObject(parent), device_(device), net_(net), verbose_(verbose)
{
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            trace(verbose_, "wifi", QStringLiteral("tool connected"));
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                const QByteArray bytes = socket->readAll();
                QStringList notes;
                const QByteArray reply = AnswerAddressedFrames(device_, net_, bytes, &notes);
                trace(verbose_, "wifi", QStringLiteral("rx ") + QString::fromLatin1(TCommFun::BytesToHex(bytes, true)));
                for (const QString &n : notes)
                    trace(verbose_, "wifi", n);
                if (!reply.isEmpty()) {
                    trace(verbose_, "wifi", QStringLiteral("tx ") + QString::fromLatin1(TCommFun::BytesToHex(reply, true)));
                    SendShaped(device_.replyShape, socket, [socket](const QByteArray &b) { socket->write(b); }, reply);
                }
            });
        }
    });
}

bool WiFiDeviceServer::listen(quint16 port, QString *error)
{
    if (server_.listen(QHostAddress::LocalHost, port))
        return true;
    *error = server_.errorString();
    return false;
}

RelayDeviceClient::RelayDeviceClient(DeviceState &device, NetworkDeviceState &net, bool verbose, QObject *parent)
    : QObject(parent), device_(device), net_(net), verbose_(verbose)
{
    heart_.setInterval(HeartbeatMs);
    retry_.setSingleShot(true);
    retry_.setInterval(RetryMs);
    connect(&heart_, &QTimer::timeout, this, &RelayDeviceClient::heartbeat);
    connect(&retry_, &QTimer::timeout, this, [this] { socket_.connectToHost(host_, port_); });
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        trace(verbose_, "relay", QStringLiteral("connected"));
        heartbeat();
        heart_.start();
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this] {
        trace(verbose_, "relay", socket_.errorString());
        heart_.stop();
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
    socket_.write(BuildHeartData(net_.id, net_.zone));
}

void RelayDeviceClient::onRead()
{
    const QByteArray bytes = StripRelayAnswers(socket_.readAll(), net_.id);
    if (bytes.isEmpty())
        return;
    QStringList notes;
    const QByteArray reply = AnswerAddressedFrames(device_, net_, bytes, &notes);
    trace(verbose_, "relay", QStringLiteral("rx ") + QString::fromLatin1(TCommFun::BytesToHex(bytes, true)));
    for (const QString &n : notes)
        trace(verbose_, "relay", n);
    if (!reply.isEmpty()) {
        trace(verbose_, "relay", QStringLiteral("tx ") + QString::fromLatin1(TCommFun::BytesToHex(reply, true)));
        SendShaped(device_.replyShape, this, [this](const QByteArray &b) { socket_.write(b); }, reply);
    }
}

WiFiDeviceServer::~WiFiDeviceServer()
{
    for (QTcpSocket *socket : server_.findChildren<QTcpSocket *>())
        socket->disconnect(this);
}

RelayDeviceClient::~RelayDeviceClient()
{
    socket_.disconnect(this);
}
