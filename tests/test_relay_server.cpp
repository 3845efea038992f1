// dtu-relay over loopback, spoken to in its raw messages with plain sockets:
// messages split and glued over reads, slow readers, garbage, takeover, the
// descriptor limit, idle connections, the access lists, UDP and the counters.
#include "relay_process.h"
#include <QDeadlineTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryFile>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <netinet/in.h>
#include <cerrno>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const QByteArray DeviceId = "05597955001";
const QByteArray OtherId = "05597955002";
const QByteArray ToolId = "00000000000";
const QByteArray Zone = RelayTestZone;
using Relay = RelayProcess;
using Client = RelayClient;

QByteArray heartbeat(const QByteArray &id) { return BuildHeartData(id, Zone); }
QByteArray data(const QByteArray &target, const QByteArray &payload, const QByteArray &local = ToolId)
{
    return WrapSendData(local, target, payload, 0);
}
// A device frame as the tool sends it: A8 81 and some body.
QByteArray frame(int size, char fill = 'p') { return QByteArray("\xA8\x81", 2) + QByteArray(size - 2, fill); }

// Splits bytes at the given offsets.
QList<QByteArray> cut(const QByteArray &bytes, const QList<int> &at)
{
    QList<QByteArray> pieces;
    int from = 0;
    for (int to : at) {
        pieces << bytes.mid(from, to - from);
        from = to;
    }
    return pieces << bytes.mid(from);
}
} // namespace

class TestRelayServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void toolToDevice_data();
    void toolToDevice();
    void deviceToTool_data();
    void deviceToTool();
    void slowReaderClosedWithoutDelayingOthers();
    void garbageDroppedAndClosed();
    void newHeartbeatTakesOver();
    void dataMessageNeverRegisters();
    void descriptorLimitWaitsWithoutSpinning_data();
    void descriptorLimitWaitsWithoutSpinning();
    void idleConnectionsClosed();
    void accessLists();
    void udp();
    void severalThreads();
};

void TestRelayServer::initTestCase()
{
    QVERIFY2(!SimProcess::Program("dtu-relay").isEmpty(), "DTU_BIN_DIR is not set");
}

void TestRelayServer::toolToDevice_data()
{
    const QByteArray one = data(DeviceId, frame(300, 'a'));
    const QByteArray two = data(DeviceId, frame(40, 'b'));
    // A payload holding header look-alikes: A8 83 and A8 80 without a right check byte.
    const QByteArray lookAlike = frame(10) + QByteArray("\xA8\x83", 2) + QByteArray(30, '0') + QByteArray("\xA8\x80", 2) + "tail";
    QTest::addColumn<QList<QByteArray>>("pieces"); // what the tool writes, one write each
    QTest::addColumn<QByteArray>("expected");      // what the device receives
    QTest::newRow("whole") << QList<QByteArray>{one} << frame(300, 'a');
    QTest::newRow("header cut after its first byte") << cut(one, {1}) << frame(300, 'a');
    QTest::newRow("header cut in its IDs") << cut(one, {12, 20}) << frame(300, 'a');
    QTest::newRow("header cut before its check byte") << cut(one, {28}) << frame(300, 'a');
    QTest::newRow("payload over three reads") << cut(one, {40, 200}) << frame(300, 'a');
    QTest::newRow("two messages glued") << QList<QByteArray>{one + two} << frame(300, 'a') + frame(40, 'b');
    QTest::newRow("glued, second header cut") << cut(one + two, {int(one.size()) + 5}) << frame(300, 'a') + frame(40, 'b');
    QTest::newRow("header look-alikes in the payload") << cut(data(DeviceId, lookAlike), {45}) << lookAlike;
    QTest::newRow("payload ends in a partial look-alike")
        << QList<QByteArray>{data(DeviceId, frame(20) + QByteArray("\xA8\x83" "055", 5))} << frame(20) + QByteArray("\xA8\x83" "055", 5);
}

// Whatever the reads, the device gets the payloads whole and in order, and the
// online check is answered even when it comes in pieces.
void TestRelayServer::toolToDevice()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QByteArray, expected);
    Relay relay;
    QVERIFY(relay.port != 0);
    Client device(relay.port);
    QVERIFY(device.registerAs(DeviceId));
    Client tool(relay.port);
    tool.send(pieces);
    QCOMPARE(device.take(int(expected.size())), expected);
    QCOMPARE(device.take(1, 300), QByteArray());

    tool.send(cut(data(DeviceId, "CheckOnLine?") + data(OtherId, "CheckOnLine?"), {33, 45}));
    QCOMPARE(tool.take(2 * RelayAnswerSize), BuildOnlineAnswer(DeviceId, true) + BuildOnlineAnswer(OtherId, false));
    QCOMPARE(device.take(1, 300), QByteArray()); // the device sees no online check
}

void TestRelayServer::deviceToTool_data()
{
    const QByteArray reply = QByteArray("\xA8\x81", 2) + DeviceId + Zone + "\x81" + QByteArray(250, 'r');
    QTest::addColumn<QList<QByteArray>>("pieces"); // what the device writes after the tool's request
    QTest::addColumn<QByteArray>("toTool");
    QTest::addColumn<int>("answers");              // heartbeat answers the device gets
    QTest::newRow("reply in one read") << QList<QByteArray>{reply} << reply << 0;
    QTest::newRow("reply over three reads") << cut(reply, {1, 100}) << reply << 0;
    QTest::newRow("heartbeat split in two reads") << cut(heartbeat(DeviceId), {7}) << QByteArray() << 1;
    // A lone A8 ending a read goes on at once (mostly a frame's check byte); the
    // heartbeat it began is still answered.
    QTest::newRow("heartbeat split after A8") << cut(heartbeat(DeviceId), {1}) << QByteArray("\xA8") << 1;
    QTest::newRow("reply ending in A8") << QList<QByteArray>{reply + "\xA8"} << reply + "\xA8" << 0;
    QTest::newRow("A8, then a partial heartbeat, then the rest")
        << cut(reply + heartbeat(DeviceId) + "r", {int(reply.size()) + 1, int(reply.size()) + 9}) << reply + "\xA8" "r" << 1;
    QTest::newRow("reply glued to a heartbeat") << QList<QByteArray>{reply + heartbeat(DeviceId)} << reply << 1;
    QTest::newRow("heartbeat glued between reply parts")
        << cut(reply.left(100) + heartbeat(DeviceId) + reply.mid(100), {110}) << reply << 1;
    QTest::newRow("reply ending in A8 80 comes after the wait") << QList<QByteArray>{reply + "\xA8\x80"} << reply + "\xA8\x80" << 0;
}

void TestRelayServer::deviceToTool()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QByteArray, toTool);
    QFETCH(int, answers);
    Relay relay;
    Client device(relay.port);
    QVERIFY(device.registerAs(DeviceId));
    Client tool(relay.port);
    tool.send(data(DeviceId, frame(21)));
    QCOMPARE(device.take(21), frame(21));

    device.send(pieces);
    // Nothing expected: wait a while for a byte that must not come.
    QCOMPARE(tool.take(qMax(1, int(toTool.size())), toTool.isEmpty() ? 400 : 3000), toTool);
    QByteArray expectedAnswers;
    for (int i = 0; i < answers; ++i)
        expectedAnswers += BuildHeartbeatAnswer(DeviceId, Zone);
    QCOMPARE(device.take(qMax(1, int(expectedAnswers.size())), answers ? 3000 : 300), expectedAnswers);
}

// A client that never reads is closed once 256 KiB wait for it; meanwhile another
// client's heartbeat is answered and the relay's memory stays bounded.
void TestRelayServer::slowReaderClosedWithoutDelayingOthers()
{
    Relay relay;
    // A device with a tiny receive window that never reads.
    const int slow = socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(slow >= 0);
    const std::unique_ptr<int, void (*)(int *)> closer(new int(slow), [](int *fd) { ::close(*fd); delete fd; });
    const int small = 4096;
    setsockopt(slow, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(relay.port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::connect(slow, reinterpret_cast<sockaddr *>(&at), sizeof at), 0);
    const QByteArray beat = heartbeat(DeviceId);
    QCOMPARE(::write(slow, beat.constData(), size_t(beat.size())), ssize_t(beat.size()));
    QVERIFY(relay.logs("register " + DeviceId));

    Client tool(relay.port);
    const QByteArray chunk = data(DeviceId, frame(64 * 1024));
    for (int i = 0; i < 128; ++i) // 8 MiB
        tool.socket.write(chunk);
    Client other(relay.port);
    QVERIFY(other.registerAs(OtherId));
    QVERIFY(relay.logs("does not read"));
    QVERIFY(QTest::qWaitFor([&] { return tool.socket.bytesToWrite() == 0; }, 20000));
    QVERIFY(other.registerAs(OtherId)); // still served
    const qint64 kb = relay.residentKb();
    QVERIFY2(kb > 0 && kb < 64 * 1024, qPrintable(QString::number(kb)));
    // The slow device finds its connection ended once it reads what was sent.
    const timeval wait{3, 0};
    setsockopt(slow, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char sink[65536];
    ssize_t n = 0;
    const QDeadlineTimer deadline(10000);
    while ((n = ::read(slow, sink, sizeof sink)) > 0 && !deadline.hasExpired()) {
    }
    QVERIFY2(n == 0 || (n < 0 && errno == ECONNRESET), "the slow reader's connection stayed open");
}

void TestRelayServer::garbageDroppedAndClosed()
{
    Relay relay;
    Client other(relay.port);
    QVERIFY(other.registerAs(OtherId));
    Client noisy(relay.port);
    // 2 MiB that look like headers at every other byte but never check out.
    QByteArray junk;
    while (junk.size() < 2 * 1024 * 1024)
        junk += QByteArray("\xA8\x83", 2) + QByteArray(27, '7') + QByteArray("\xA8\x80", 2) + QByteArray(15, '1');
    noisy.socket.write(junk);
    QVERIFY(noisy.closedByRelay(10000));
    QVERIFY(relay.log().contains("no valid message in"));
    QVERIFY(other.registerAs(OtherId));
}

// A second heartbeat for a held ID takes it over (a device that reconnected) and
// closes the old connection; data then reaches the new one.
void TestRelayServer::newHeartbeatTakesOver()
{
    Relay relay({QStringLiteral("--metrics"), QStringLiteral("127.0.0.1:0")});
    QVERIFY(relay.metricsPort != 0);
    Client before(relay.port);
    QVERIFY(before.registerAs(DeviceId));
    Client after(relay.port);
    QVERIFY(after.registerAs(DeviceId));
    QVERIFY(before.closedByRelay());
    QVERIFY(relay.log().contains("takeover " + DeviceId));
    Client tool(relay.port);
    tool.send(data(DeviceId, frame(30)));
    QCOMPARE(after.take(30), frame(30));
    after.send("answer");
    QCOMPARE(tool.take(6), QByteArray("answer"));

    const QByteArray metrics = relay.metrics();
    QVERIFY2(metrics.startsWith("HTTP/1.0 200"), metrics.constData());
    for (const char *line : {"dtu_relay_devices 1", "dtu_relay_connections 2", "dtu_relay_drops_total{cause=\"taken_over\"} 1",
                             "dtu_relay_messages_routed_total 1", "dtu_relay_bytes_routed_total 36",
                             "dtu_relay_heartbeats_total 2"})
        QVERIFY2(metrics.contains(QByteArray(line) + '\n'), line);
}

// A data message whose LocalId names a registered device (the tool's default
// 00000000000 included) leaves that registration alone.
void TestRelayServer::dataMessageNeverRegisters()
{
    Relay relay;
    Client zeroDevice(relay.port);
    QVERIFY(zeroDevice.registerAs(ToolId));
    Client device(relay.port);
    QVERIFY(device.registerAs(DeviceId));
    Client intruder(relay.port);
    intruder.send(data(ToolId, frame(20, 'i'), DeviceId));     // claims to be DeviceId
    QCOMPARE(zeroDevice.take(20), frame(20, 'i'));
    Client tool(relay.port);
    tool.send(data(DeviceId, frame(20, 't')));
    QCOMPARE(device.take(20), frame(20, 't'));
    QCOMPARE(intruder.take(1, 300), QByteArray());
    QVERIFY(!relay.log().contains("takeover"));
    QCOMPARE(relay.log().count("register "), 2);
}

// At its descriptor limit the relay stops accepting, uses no CPU while the
// others wait in the kernel's queue, and takes them as descriptors free.
void TestRelayServer::descriptorLimitWaitsWithoutSpinning_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("fileLimit");
    QTest::addColumn<QByteArray>("logged");
    QTest::newRow("descriptor limit") << QStringList() << 24 << QByteArray("not accepting: no descriptor left");
    QTest::newRow("--max-connections") << QStringList{QStringLiteral("--max-connections"), QStringLiteral("7")} << 0
                                       << QByteArray("not accepting: connection limit 7 reached");
}

void TestRelayServer::descriptorLimitWaitsWithoutSpinning()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, fileLimit);
    QFETCH(QByteArray, logged);
    Relay relay(arguments, fileLimit);
    QVERIFY(relay.port != 0);
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 30; ++i) {
        clients.push_back(std::make_unique<Client>(relay.port)); // the kernel completes the handshake
        clients.back()->send(heartbeat(QByteArray::number(10000000000LL + i)));
    }
    QVERIFY(relay.logs(logged));
    const auto answered = [&] {
        int count = 0;
        for (auto &client : clients)
            count += client->receive(RelayAnswerSize, 1).size() >= RelayAnswerSize;
        return count;
    };
    QTest::qWait(300);
    const int first = answered();
    QVERIFY2(first > 0 && first < 30, qPrintable(QString::number(first)));
    const qint64 ticks = relay.cpuTicks();
    QTest::qWait(1000);
    QVERIFY2(relay.cpuTicks() - ticks < sysconf(_SC_CLK_TCK) / 4, "the relay spins at its limit");
    // Closing the answered connections lets the waiting ones in, as many as freed.
    for (int round = 0; round < 10 && !clients.empty(); ++round) {
        clients.erase(std::remove_if(clients.begin(), clients.end(),
                                     [](const std::unique_ptr<Client> &c) { return c->got.size() >= RelayAnswerSize; }),
                      clients.end());
        QVERIFY(clients.empty() || QTest::qWaitFor([&] { return answered() > 0; }, 5000));
    }
    QVERIFY(clients.empty());
}

void TestRelayServer::idleConnectionsClosed()
{
    Relay relay({QStringLiteral("--idle-timeout"), QStringLiteral("1")});
    Client silent(relay.port);
    Client garbage(relay.port);
    Client alive(relay.port);
    QVERIFY(alive.registerAs(DeviceId));
    const QDeadlineTimer until(2500);
    while (!until.hasExpired()) {
        alive.send(heartbeat(DeviceId)); // waits 30 ms
        garbage.send("no message here");
        QTest::qWait(200);
    }
    QVERIFY(silent.closedByRelay(1000));
    QVERIFY(garbage.closedByRelay(1000));
    QCOMPARE(alive.socket.state(), QAbstractSocket::ConnectedState);
    QVERIFY(relay.log().contains("no heartbeat for 1 s"));
}

// --tool-networks refuses data messages from elsewhere (loopback is not in
// 10.0.0.0/8); --devices refuses registration of other IDs, yet answers them.
void TestRelayServer::accessLists()
{
    QTemporaryFile list;
    QVERIFY(list.open());
    list.write("# allowed devices\n" + DeviceId + "\n\n");
    list.flush();
    {
        Relay relay({QStringLiteral("--devices"), list.fileName()});
        Client listed(relay.port);
        QVERIFY(listed.registerAs(DeviceId));
        Client unlisted(relay.port);
        QVERIFY(unlisted.registerAs(OtherId)); // answered all the same
        QVERIFY(relay.logs("refused " + OtherId));
        Client tool(relay.port);
        tool.send(data(OtherId, "CheckOnLine?") + data(DeviceId, "CheckOnLine?"));
        QCOMPARE(tool.take(2 * RelayAnswerSize), BuildOnlineAnswer(OtherId, false) + BuildOnlineAnswer(DeviceId, true));
    }
    {
        Relay relay({QStringLiteral("--tool-networks"), QStringLiteral("10.0.0.0/8,fd00::/8")});
        Client device(relay.port);
        QVERIFY(device.registerAs(DeviceId));
        Client tool(relay.port);
        tool.send(data(DeviceId, frame(20)) + data(DeviceId, "CheckOnLine?"));
        QCOMPARE(device.take(1, 400), QByteArray());
        QCOMPARE(tool.take(1, 100), QByteArray());
    }
    {
        Relay relay({QStringLiteral("--tool-networks"), QStringLiteral("127.0.0.0/8")});
        Client device(relay.port);
        QVERIFY(device.registerAs(DeviceId));
        Client tool(relay.port);
        tool.send(data(DeviceId, frame(20)));
        QCOMPARE(device.take(20), frame(20));
    }
    const QStringList bad[] = {{QStringLiteral("--tool-networks"), QStringLiteral("10.0.0.0/33")},
                               {QStringLiteral("--devices"), QStringLiteral("/nonexistent/devices")},
                               {QStringLiteral("--threads"), QStringLiteral("0")},
                               {QStringLiteral("--metrics"), QStringLiteral("nowhere")}};
    for (const QStringList &arguments : bad) {
        QProcess refused;
        refused.start(SimProcess::Program(QStringLiteral("dtu-relay")), arguments);
        QVERIFY(refused.waitForFinished(5000));
        QCOMPARE(refused.exitCode(), 3);
        QVERIFY(refused.readAllStandardError().contains("dtu-relay: "));
    }
}

// On UDP each datagram holds whole messages: a device registers by datagram,
// gets data as datagrams and its replies reach the TCP tool.
void TestRelayServer::udp()
{
    Relay relay({QStringLiteral("--udp")});
    QUdpSocket device;
    QVERIFY(device.bind(QHostAddress::LocalHost, 0));
    const auto datagram = [&](int ms) {
        (void)QTest::qWaitFor([&] { return device.hasPendingDatagrams(); }, ms);
        return device.hasPendingDatagrams() ? device.receiveDatagram().data() : QByteArray();
    };
    device.writeDatagram(heartbeat(DeviceId), QHostAddress::LocalHost, relay.port);
    QCOMPARE(datagram(3000), BuildHeartbeatAnswer(DeviceId, Zone));
    Client tool(relay.port);
    tool.send(data(DeviceId, frame(30)));
    QCOMPARE(datagram(3000), frame(30));
    device.writeDatagram("reply", QHostAddress::LocalHost, relay.port);
    QCOMPARE(tool.take(5), QByteArray("reply"));
    // A UDP tool asks whether the device is online.
    device.writeDatagram(data(DeviceId, "CheckOnLine?"), QHostAddress::LocalHost, relay.port);
    QCOMPARE(datagram(3000), BuildOnlineAnswer(DeviceId, true));
    // A datagram from a new source that starts with no message is dropped.
    QUdpSocket stranger;
    QVERIFY(stranger.bind(QHostAddress::LocalHost, 0));
    stranger.writeDatagram("hello", QHostAddress::LocalHost, relay.port);
    QTest::qWait(200);
    QVERIFY(!relay.log().contains("connect udp 127.0.0.1:" + QByteArray::number(stranger.localPort())));
}

// With several loops, data crosses threads both ways.
void TestRelayServer::severalThreads()
{
    Relay relay({QStringLiteral("--threads"), QStringLiteral("3")});
    std::vector<std::unique_ptr<Client>> devices;
    for (int i = 0; i < 6; ++i) {
        devices.push_back(std::make_unique<Client>(relay.port));
        QVERIFY(devices.back()->registerAs(QByteArray::number(20000000000LL + i)));
    }
    Client tool(relay.port);
    for (int i = 0; i < 6; ++i) {
        tool.send(data(QByteArray::number(20000000000LL + i), frame(25, char('a' + i))));
        QCOMPARE(devices[size_t(i)]->take(25), frame(25, char('a' + i)));
        devices[size_t(i)]->send(QByteArray(1, char('A' + i)));
        QCOMPARE(tool.take(1), QByteArray(1, char('A' + i)));
    }
}

QTEST_GUILESS_MAIN(TestRelayServer)
#include "test_relay_server.moc"
