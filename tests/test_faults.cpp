// Faults of the running programs: dtuctl against a serial device that vanishes
// half-way through its reply, a WiFi device that accepts and never answers, and a
// device that sends garbage without end (memory stays bounded, the command ends
// at its timeout); the tool's relay connection against a dtu-relay that is killed
// and started again (reconnect with backoff, said on the status line). Each case
// asserts what the user sees and the recovery, within generous bounds.
#include "app/network_session.h"
#include "resident_memory.h"
#include "protocol/comm_fun.h"
#include "pty_pair.h"
#include "recording_presenter.h"
#include "sim_process.h"
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
QByteArray bytes(const char *hex) { return TCommFun::HexToBytes(QByteArray(hex)); }

// dtuctl started without waiting for its end, so the test can play the device.
struct Dtuctl {
    QProcess process;
    explicit Dtuctl(const QStringList &arguments)
    {
        process.start(SimProcess::Program(QStringLiteral("dtuctl")), arguments);
    }
    ~Dtuctl()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
    bool ended(int ms)
    {
        return QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, ms);
    }
    QByteArray text() { return process.readAllStandardOutput() + process.readAllStandardError(); }
    // The resident memory of the running program, in KiB; 0 once it has ended.
    qint64 residentKiB() const { return qMax<qint64>(0, ResidentKiB(process.processId())); }
};

// A WiFi device on loopback: accepts, then does what the test says.
struct WifiDevice {
    QTcpServer server;
    QTcpSocket *peer = nullptr;
    WifiDevice()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] { peer = server.nextPendingConnection(); });
    }
    QString at() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }
};
} // namespace

class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void serialDeviceVanishesMidReply();
    void wifiDeviceAcceptsAndNeverAnswers();
    void garbageForeverKeepsMemoryBounded();
    void relayKilledAndRestarted();
};

// Half a read reply, then the port is gone: the command says the reply came
// incomplete once the reply wait has passed, rather than at its timeout, and
// prints no values.
void TestFaults::serialDeviceVanishesMidReply()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    Dtuctl tool({"--port", pty.path(), "--timeout", "20", "read"});
    QVERIFY(QTest::qWaitFor([&] { return !pty.readAvailable().isEmpty(); }, 10000));
    QByteArray reply = bytes("7B910010");
    reply += bytes("0802003C3201033401");
    QVERIFY(pty.write(reply));
    QTest::qWait(100);
    QElapsedTimer gone;
    gone.start();
    pty.vanish();
    QVERIFY(tool.ended(10000));
    QVERIFY2(gone.elapsed() < 10000, "the cut reply ends the command, not its timeout");
    const QByteArray text = tool.text();
    QVERIFY2(tool.process.exitCode() == 1 && text.contains("Incomplete reply from the device"), text.constData());
    QVERIFY2(!text.contains('='), text.constData());
}

// A device that takes the connection and never answers: the command ends at its
// timeout with the timeout code and says so.
void TestFaults::wifiDeviceAcceptsAndNeverAnswers()
{
    WifiDevice device;
    QElapsedTimer clock;
    clock.start();
    Dtuctl tool({"--wifi", device.at(), "--timeout", "2", "read"});
    QVERIFY(tool.ended(15000));
    QVERIFY(device.peer != nullptr);
    QVERIFY2(clock.elapsed() >= 1500, "it waited for its timeout");
    const QByteArray text = tool.text();
    QVERIFY2(tool.process.exitCode() == 1, text.constData());
    QVERIFY2(text.contains("no answer within 2 s"), text.constData());
}

// A device that floods the line with bytes that never make a reply: dtuctl's memory
// stays bounded while it gathers, and it still ends at its timeout.
void TestFaults::garbageForeverKeepsMemoryBounded()
{
    WifiDevice device;
    Dtuctl tool({"--wifi", device.at(), "--timeout", "3", "read"});
    QVERIFY(QTest::qWaitFor([&] { return device.peer != nullptr; }, 10000));
    // Heads that announce frames never finished, and text without heads, without end.
    QByteArray garbage;
    for (int i = 0; i < 32768; ++i)
        garbage += (i % 3 == 0) ? bytes("7BFFFF") : QByteArray("noise ");
    qint64 peak = 0;
    qint64 first = 0;
    qint64 sent = 0;
    QTimer flood;
    QObject::connect(&flood, &QTimer::timeout, [&] {
        if (device.peer->bytesToWrite() < 4 << 20) {
            device.peer->write(garbage);
            sent += garbage.size();
        }
        const qint64 rss = tool.residentKiB();
        if (first == 0)
            first = rss;
        peak = qMax(peak, rss);
    });
    flood.start(5);
    QVERIFY(tool.ended(20000));
    flood.stop();
    qInfo("garbage: %lld bytes sent, dtuctl resident %lld KiB -> peak %lld KiB", sent, first, peak);
    QVERIFY2(sent > 8 << 20, qPrintable(QString::number(sent)));
    // The socket holds at most 64 KiB unread and the assembler one MiB before it
    // hands a piece over: a few MiB of growth, whatever came in.
    QVERIFY2(peak - first < 16 * 1024, qPrintable(QStringLiteral("%1 KiB -> %2 KiB after %3 bytes")
                                                       .arg(first).arg(peak).arg(sent)));
    QVERIFY(tool.process.exitCode() != 0);
}

// The relay server goes away while the tool is connected and comes back on the
// same port: the status says the connection was lost and when the next attempt
// comes, and the tool is connected again without any click.
void TestFaults::relayKilledAndRestarted()
{
    auto relay = std::make_unique<SimProcess>(QStringList{"--port", "0"}, QStringLiteral("dtu-relay"));
    QVERIFY2(!relay->path().isEmpty(), qPrintable(relay->errorText()));
    const QString port = relay->path();
    Session session;
    session.UiLanguage = QStringLiteral("EN");
    session.ConfigPath = QStringLiteral("Network");
    session.LocalId = QStringLiteral("13800000001");
    session.ServerIp1 = QStringLiteral("127.0.0.1");
    session.TcpPort = port.toInt();
    MemoryForm form;
    MemoryForm comm;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    NetworkSession net(ctx);
    net.setCommForm(&comm);
    net.start();
    QVERIFY(QTest::qWaitFor([&] { return net.relayOpen(); }, 5000));

    relay.reset();
    QVERIFY(QTest::qWaitFor([&] { return !net.relayOpen(); }, 5000));
    QCOMPARE(presenter.status(1), QStringLiteral("TCP disconnect! Reconnecting in 1 s"));
    // Refused while it is down: the waits grow.
    QVERIFY(QTest::qWaitFor([&] { return presenter.status(1).contains(QStringLiteral("Reconnecting in 2 s")); }, 5000));
    QCOMPARE(presenter.status(1), QStringLiteral("Connect Error! Reconnecting in 2 s"));

    relay = std::make_unique<SimProcess>(QStringList{"--port", port}, QStringLiteral("dtu-relay"));
    QVERIFY2(relay->path() == port, qPrintable(relay->errorText()));
    QVERIFY(QTest::qWaitFor([&] { return net.relayOpen(); }, 15000));
    QCOMPARE(presenter.status(1), QStringLiteral("TCP Connected Successfully!(Server No.1)"));
    QVERIFY(comm.text("Memo1").contains(QStringLiteral("TCP disconnect!\nReconnecting in 1 s")));
}

QTEST_GUILESS_MAIN(TestFaults)
#include "test_faults.moc"
