// Two dtu-relay nodes sharing devices through a real Redis on a loopback port:
// a tool on one node reaches a device on the other, a device moves between
// nodes, a killed node's devices expire, and Redis going away and coming back
// leaves local routing untouched.
#include "relay_process.h"
#include <QStandardPaths>
#include <QTcpServer>
#include <memory>

namespace {
const QByteArray DeviceId = "05597955001";
const QByteArray MovingId = "05597955007";
const QByteArray ToolId = "00000000000";

QByteArray data(const QByteArray &target, const QByteArray &payload)
{
    return WrapSendData(ToolId, target, payload, 0);
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// redis-server on a loopback port, nothing kept on disk.
struct Redis {
    QProcess process;
    quint16 port = freePort();

    bool start()
    {
        process.start(QStandardPaths::findExecutable(QStringLiteral("redis-server")),
                      {QStringLiteral("--port"), QString::number(port), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                       QStringLiteral("--save"), QString(), QStringLiteral("--appendonly"), QStringLiteral("no")});
        return QTest::qWaitFor([&] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            return probe.waitForConnected(100);
        }, 5000);
    }
    void stop()
    {
        process.terminate();
        process.waitForFinished(5000);
    }
    ~Redis() { stop(); }
    QString url() const { return QStringLiteral("redis://127.0.0.1:%1").arg(port); }
};

// The device directory's time to live is the idle timeout.
QStringList node(const Redis &redis, const char *name, int idleSeconds = 30)
{
    return {QStringLiteral("--cluster"), redis.url(), QStringLiteral("--node"), QString::fromLatin1(name),
            QStringLiteral("--idle-timeout"), QString::number(idleSeconds)};
}

// Asks relay (through client) whether id is online until it says want.
bool onlineBecomes(RelayClient &client, const QByteArray &id, bool want, int ms)
{
    return QTest::qWaitFor([&] {
        client.send(data(id, "CheckOnLine?"));
        return client.take(RelayAnswerSize, 1000) == BuildOnlineAnswer(id, want);
    }, ms);
}

struct Program {
    QProcess process;
    Program(const QString &name, const QStringList &arguments)
    {
        process.start(SimProcess::Program(name), arguments);
        process.waitForStarted(5000);
    }
    ~Program()
    {
        process.kill();
        process.waitForFinished(3000);
    }
};

int dtuctl(const QStringList &arguments, QByteArray *out = nullptr)
{
    QProcess run;
    run.start(SimProcess::Program(QStringLiteral("dtuctl")), arguments);
    if (!run.waitForFinished(20000))
        return -1;
    if (out)
        *out = run.readAllStandardOutput();
    return run.exitCode();
}
} // namespace

class TestRelayCluster : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void toolReachesDeviceOnAnotherNode();
    void deviceMovesBetweenNodes();
    void killedNodesDevicesExpire();
    void redisAwayLocalRoutingGoesOn();
    void clusterOptionsChecked();
};

void TestRelayCluster::initTestCase()
{
    QVERIFY2(!SimProcess::Program("dtu-relay").isEmpty(), "DTU_BIN_DIR is not set");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("redis-server")).isEmpty(),
             "redis-server is missing (scripts/install-deps.sh installs it)");
}

// dtuctl on node A reads and writes a dtu-sim registered on node B; after the
// device moves to node A, dtuctl on node B reads it.
void TestRelayCluster::toolReachesDeviceOnAnotherNode()
{
    Redis redis;
    QVERIFY(redis.start());
    RelayProcess a(node(redis, "a"));
    RelayProcess b(node(redis, "b"));
    QVERIFY(a.logs("joined") && b.logs("joined"));
    Program device(QStringLiteral("dtu-sim"), {QStringLiteral("--relay"), QStringLiteral("127.0.0.1:%1").arg(b.port),
                                               QStringLiteral("--id"), QString::fromLatin1(DeviceId)});
    RelayClient probe(a.port);
    QVERIFY(onlineBecomes(probe, DeviceId, true, 5000));

    const QString relayA = QStringLiteral("127.0.0.1:%1").arg(a.port);
    QByteArray out;
    QCOMPARE(dtuctl({QStringLiteral("--relay"), relayA, QStringLiteral("--target"), QString::fromLatin1(DeviceId),
                     QStringLiteral("read")}, &out), 0);
    QVERIFY2(out.contains("Edit1=" + DeviceId), out.constData());
    QCOMPARE(dtuctl({QStringLiteral("--relay"), relayA, QStringLiteral("--target"), QString::fromLatin1(DeviceId),
                     QStringLiteral("--password"), QStringLiteral("Vovivoro"), QStringLiteral("set"), QStringLiteral("Edit3=45")}), 0);
    QVERIFY(!a.log().contains("unreachable"));

    // The device goes to node A; dtuctl on node B finds it there.
    device.process.kill();
    device.process.waitForFinished(3000);
    QVERIFY(b.logs("close"));
    Program moved(QStringLiteral("dtu-sim"), {QStringLiteral("--relay"), QStringLiteral("127.0.0.1:%1").arg(a.port),
                                              QStringLiteral("--id"), QString::fromLatin1(DeviceId)});
    QVERIFY(a.logs("register " + DeviceId));
    QCOMPARE(dtuctl({QStringLiteral("--relay"), QStringLiteral("127.0.0.1:%1").arg(b.port), QStringLiteral("--target"),
                     QString::fromLatin1(DeviceId), QStringLiteral("read")}, &out), 0);
    QVERIFY2(out.contains("Edit1=" + DeviceId), out.constData());
}

// A device that reconnects to another node takes its entry over there; the old
// node closes the old connection, and data from either node reaches the new one.
void TestRelayCluster::deviceMovesBetweenNodes()
{
    Redis redis;
    QVERIFY(redis.start());
    RelayProcess a(node(redis, "a"));
    RelayProcess b(node(redis, "b"));
    QVERIFY(a.logs("joined") && b.logs("joined"));
    RelayClient onB(b.port);
    QVERIFY(onB.registerAs(MovingId));
    RelayClient tool(a.port);
    QVERIFY(onlineBecomes(tool, MovingId, true, 5000));
    RelayClient onA(a.port);
    QVERIFY(onA.registerAs(MovingId));
    QVERIFY(onB.closedByRelay());
    QVERIFY(b.log().contains("registered on another node"));
    RelayClient toolOnB(b.port);
    toolOnB.send(data(MovingId, "\xA8\x81 from b"));
    QCOMPARE(onA.take(9), QByteArray("\xA8\x81 from b"));
    onA.send("answer");
    QCOMPARE(toolOnB.take(6), QByteArray("answer"));
    tool.send(data(MovingId, "\xA8\x81 from a"));
    QCOMPARE(onA.take(9), QByteArray("\xA8\x81 from a"));
}

// A node that dies holds its devices only for their time to live.
void TestRelayCluster::killedNodesDevicesExpire()
{
    Redis redis;
    QVERIFY(redis.start());
    RelayProcess a(node(redis, "a", 2));
    auto b = std::make_unique<RelayProcess>(node(redis, "b", 2));
    QVERIFY(a.logs("joined") && b->logs("joined"));
    RelayClient device(b->port);
    QVERIFY(device.registerAs(DeviceId));
    RelayClient tool(a.port);
    QVERIFY(onlineBecomes(tool, DeviceId, true, 5000));
    b->process.kill();
    b->process.waitForFinished(3000);
    QVERIFY(onlineBecomes(tool, DeviceId, false, 8000)); // time to live 2 s
}

// Redis stops: node A serves its own devices, logs once, counts remote targets as
// offline and retries; when Redis returns A enters its devices again.
void TestRelayCluster::redisAwayLocalRoutingGoesOn()
{
    Redis redis;
    QVERIFY(redis.start());
    RelayProcess a(node(redis, "a") + QStringList{QStringLiteral("--metrics"), QStringLiteral("127.0.0.1:0")});
    RelayProcess b(node(redis, "b"));
    QVERIFY(a.logs("joined") && b.logs("joined"));
    RelayClient device(a.port);
    QVERIFY(device.registerAs(DeviceId));
    RelayClient remote(b.port);
    QVERIFY(remote.registerAs(MovingId));
    RelayClient tool(a.port);
    QVERIFY(onlineBecomes(tool, MovingId, true, 5000));

    redis.stop();
    QVERIFY(a.logs("unreachable"));
    QVERIFY(onlineBecomes(tool, MovingId, false, 3000));
    for (int i = 0; i < 3; ++i) { // local routing, over the retries
        tool.send(data(DeviceId, "\xA8\x81 local"));
        QCOMPARE(device.take(8), QByteArray("\xA8\x81 local"));
        QTest::qWait(500);
    }
    QVERIFY(a.metrics().contains("dtu_relay_cluster_up 0\n"));
    QCOMPARE(a.log().count("unreachable"), 1);

    QVERIFY(redis.start());
    QVERIFY(QTest::qWaitFor([&] { return a.log().count("joined") == 2; }, 20000));
    RelayClient toolOnB(b.port);
    QVERIFY(onlineBecomes(toolOnB, DeviceId, true, 10000)); // A entered its device again
    QVERIFY(a.metrics().contains("dtu_relay_cluster_up 1\n"));
}

void TestRelayCluster::clusterOptionsChecked()
{
    for (const QStringList &arguments : {QStringList{QStringLiteral("--cluster"), QStringLiteral("http://x:1")},
                                         QStringList{QStringLiteral("--cluster"), QStringLiteral("redis://x:99999")},
                                         QStringList{QStringLiteral("--node"), QStringLiteral("a")}}) {
        QProcess refused;
        refused.start(SimProcess::Program(QStringLiteral("dtu-relay")), arguments);
        QVERIFY(refused.waitForFinished(5000));
        QCOMPARE(refused.exitCode(), 3);
    }
}

QTEST_GUILESS_MAIN(TestRelayCluster)
#include "test_relay_cluster.moc"
