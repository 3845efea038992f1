// The network paths end to end on loopback: the tool -> dtu-relay -> dtu-sim
// (read all fills the pages, a page write is confirmed with 0xA0, IO set and read,
// the online check), and the tool -> dtu-sim over WiFi.
#include "app/comm_window_logic.h"
#include "app/main_window_setup.h"
#include "app/network_session.h"
#include "app/page_writes.h"
#include "app/read_operation.h"
#include "app/reply_dispatcher.h"
#include "links/serial_link.h"
#include "pages/page_controls.h"
#include "recording_presenter.h"
#include "page_snapshot.h"
#include "sim_process.h"
#include <QDeadlineTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace {
// Runs the relay, the device simulator and the command-line tool as child programs on loopback and
// drives the application's own objects against them, checking that relay and WiFi reads give the
// same pages as a serial read. Background starts a program and keeps its first stdout line, which
// is how the tests learn a port picked by the program, and stops the program when destroyed. Tool
// wires a session, forms, presenter, dispatcher, network session and read/write operations, then
// starts the network session. initTestCase stores the serial-read snapshot that throughTheRelay
// and overWiFi compare against. DeviceId is the ID the simulator registers under and the tool
// addresses.
const QString DeviceId = QStringLiteral("05597955001");

// A program of ours in the background; its first output line, and stopped when destroyed.
struct Background {
    QProcess process;
    // Stays empty if the program fails to start, prints no line within 5 s or exits first; callers
    // parse it as a port, and toUInt of an empty string gives 0, which the tests reject.
    QString firstLine;

    explicit Background(const QString &name, const QStringList &arguments)
    {
        // An empty program path from SimProcess::Program makes the start fail, so waitForStarted
        // returns false and firstLine stays empty.
        process.start(SimProcess::Program(name), arguments);
        if (!process.waitForStarted(5000))
            return;
        // The 5 s budget covers all waits for the first line together, not each wait.
        const QDeadlineTimer deadline(5000);
        while (!process.canReadLine() && !deadline.hasExpired() && process.state() == QProcess::Running)
            process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        // If the loop ended without a whole line, readLine returns whatever is buffered; trimmed
        // drops the line end.
        firstLine = QString::fromLocal8Bit(process.readLine()).trimmed();
    }
    ~Background()
    {
        // terminate asks the program to end; one that is still running after 3 s is killed, and
        // the second wait lets the kill take effect before the QProcess is destroyed.
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
        process.waitForFinished(3000);
    }
};

// Members are built in declaration order, so session, form and presenter must come before ctx, and
// ctx before everything that takes it by reference.
struct Tool {
    Session session;
    MemoryForm form;
    // The communication window's form, separate from the main form; the network session and
    // dispatcher write their texts here.
    MemoryForm comm;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    SerialLink serial{presenter};
    ReplyDispatcher dispatcher{ctx};
    NetworkSession net{ctx};
    ReadOperation read{ctx, serial};
    PageWrites writes{ctx, serial};
    CommWindowLogic commWindow{ctx, comm, net};

    // Relay and WiFi endpoints both point at loopback on the same port; the path the tests pass,
    // "Network" or "WiFi", picks which one is used.
    Tool(const QString &path, quint16 port)
    {
        session.UiLanguage = QStringLiteral("EN");
        session.ConfigPath = path;
        session.ServerIp1 = QStringLiteral("127.0.0.1");
        session.TcpPort = port;
        session.WiFiIp = QStringLiteral("127.0.0.1");
        session.WiFiPort = port;
        session.LocalId = QStringLiteral("13800000001");
        session.TargetId = DeviceId;
        // The window and the communication window are set up and every receiver and sender is
        // hooked before net.start(), so nothing the link delivers arrives before the dispatcher
        // listens.
        CreateMainWindow(ctx);
        commWindow.SetUp();
        net.setCommForm(&comm);
        dispatcher.setCommForm(&comm);
        dispatcher.listenTo(net);
        // Read and write operations get send callbacks for both network paths, so the same
        // operations serve serial, relay and WiFi.
        read.setNetworkSend(net.networkSender());
        read.setWiFiSend(net.wifiSender());
        writes.setNetworkSend(net.networkSender());
        writes.setWiFiSend(net.wifiSender());
        net.start();
    }

    bool readAll()
    {
        QSignalSpy done(&dispatcher, &ReplyDispatcher::parametersRead);
        // The spy exists before start, so a signal emitted inside start is counted; wait then
        // times out, and the size check still passes.
        return read.start() && (done.wait(5000) || done.size() == 1);
    }

    // Asks the relay whether the device is online until it says so (bounded).
    bool waitDeviceOnline()
    {
        // Bounded by time, not by answers: "offline" comes back at once while the
        // device is still connecting, and a loaded machine may take seconds.
        QSignalSpy shown(&net, &NetworkSession::onlineStateShown);
        // 15 s in all, however many answers come back.
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            net.OnlineCheckTick();
            // Argument 1 of onlineStateShown is the online flag; an offline answer or no answer
            // within 400 ms leads to another tick after a 100 ms pause.
            if (shown.wait(400) && shown.last().at(1).toBool())
                return true;
            QTest::qWait(100);
        }
        return false;
    }
};

} // namespace

// QtTest runs the private slots in declaration order, with initTestCase first.
class TestNetworkE2e : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void throughTheRelay();
    void overWiFi();
    void dtuctlOverTheNetwork_data();
    void dtuctlOverTheNetwork();
    void programsEndCleanlyWithConnectionsOpen();

private:
    // Set once by initTestCase and compared in throughTheRelay and overWiFi.
    QStringList serialSnapshot_;
};

// What a read over the serial line shows, for comparison.
void TestNetworkE2e::initTestCase()
{
    // Fails early with a readable message when the built programs cannot be found.
    QVERIFY2(!SimProcess::Program("dtu-relay").isEmpty(), "DTU_BIN_DIR is not set");
    SimProcess sim;
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    Session session;
    MemoryForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    SerialLink link{presenter};
    ReplyDispatcher dispatcher{ctx};
    ReadOperation read{ctx, link};
    session.UiLanguage = QStringLiteral("EN");
    CreateMainWindow(ctx);
    // Serial port number 1 is bound to the simulator's path, which open then opens.
    link.binding().setConfigured({{1, sim.path()}});
    QVERIFY(link.open(1, 9));
    dispatcher.listenTo(link);
    QSignalSpy done(&dispatcher, &ReplyDispatcher::parametersRead);
    QVERIFY(read.start());
    QVERIFY(done.wait(5000) || done.size() == 1);
    // The false argument matches every later PageSnapshot call, so the snapshots compare like with
    // like.
    serialSnapshot_ = PageSnapshot(form, false);
}

void TestNetworkE2e::throughTheRelay()
{
    // Port 0 lets the relay pick a free port, which it prints as its first line.
    Background relay(QStringLiteral("dtu-relay"), {QStringLiteral("--port"), QStringLiteral("0")});
    const quint16 port = quint16(relay.firstLine.toUInt());
    QVERIFY2(port != 0, "dtu-relay printed no port");
    Background device(QStringLiteral("dtu-sim"), {QStringLiteral("--relay"), QStringLiteral("127.0.0.1:%1").arg(port),
                                                  QStringLiteral("--id"), DeviceId});
    // The simulator's first line confirms it registered in relay mode under DeviceId.
    QCOMPARE(device.firstLine, QStringLiteral("relay ") + DeviceId);

    Tool tool(QStringLiteral("Network"), port);
    QVERIFY(tool.waitDeviceOnline());
    QVERIFY(tool.comm.text("Memo1").endsWith(DeviceId + QStringLiteral(":Online")));
    // A device without a connection at the relay is offline; data for it is dropped.
    tool.session.TargetId = QStringLiteral("05597955099");
    // One tick is enough here because the relay answers an unknown ID at once; first() is that
    // answer.
    QSignalSpy shown(&tool.net, &NetworkSession::onlineStateShown);
    tool.net.OnlineCheckTick();
    QVERIFY(shown.wait(3000));
    QCOMPARE(shown.first().at(1).toBool(), false);
    QVERIFY(tool.comm.text("Memo1").endsWith(QStringLiteral("05597955099:Offline")));
    // Restored so the following steps address the registered device.
    tool.session.TargetId = DeviceId;

    // Heartbeat answer through the communication test.
    QSignalSpy heart(&tool.net, &NetworkSession::heartbeatAnswered);
    tool.commWindow.CommunicationTest();
    // CommunicationTest sends a heartbeat; heartbeatAnswered proves the relay answered it.
    QVERIFY(heart.wait(3000));

    // Read all fills the pages as the serial read does.
    QVERIFY(tool.readAll());
    QCOMPARE(PageSnapshot(tool.form, false), serialSnapshot_);
    // The read must leave TargetId as it was.
    QCOMPARE(tool.session.TargetId, DeviceId);

    // A write of the local page, confirmed with 0xA0; no restart.
    tool.form.setText(QStringLiteral("Edit1"), QStringLiteral("05597955001"));
    // The presenter is scripted: the queued password answers the password prompt and the false
    // answers the one yes/no question, which is how the write goes without a restart.
    tool.presenter.passwords.enqueue(QStringLiteral("Vovivoro"));
    tool.presenter.answers.enqueue(false);
    QSignalSpy written(&tool.dispatcher, &ReplyDispatcher::writeAnswered);
    // click returns false when the write cannot start, and the presenter's last message then says
    // why.
    QVERIFY2(tool.writes.click(QStringLiteral("SpeedButton4")), qPrintable(tool.presenter.lastMessage()));
    QVERIFY(written.wait(5000) || written.size() == 1);
    // The first argument of writeAnswered is whether the device confirmed the write.
    QCOMPARE(written.first().first().toBool(), true);
    QCOMPARE(tool.presenter.questions.size(), 1);

    // IO: outputs set (pin 5 high, pin 8 low) and inputs read (the sim's 1 and 0).
    tool.comm.setIndex(QStringLiteral("ComboBox3"), 1);
    tool.comm.setIndex(QStringLiteral("ComboBox6"), 0);
    tool.comm.setIndex(QStringLiteral("ComboBox4"), -1);
    QVERIFY(tool.commWindow.IoSet());
    QVERIFY(QTest::qWaitFor([&] { return tool.presenter.status(2).contains(QStringLiteral("(8 pin)")); }, 5000));
    QCOMPARE(tool.presenter.status(2), QStringLiteral("DTU:05597955001 IO output status(8 pin):Low"));
    QVERIFY(tool.comm.text("Memo1").contains(QStringLiteral("DTU:05597955001 IO output status(5 pin):High")));
    QVERIFY(tool.commWindow.IoRead());
    QVERIFY(QTest::qWaitFor([&] { return tool.comm.index(QStringLiteral("ComboBox4")) == 1; }, 5000));
    // ComboBox5 index 0 is the sim's input 0, as ComboBox4's 1 is its input 1.
    QCOMPARE(tool.comm.index(QStringLiteral("ComboBox5")), 0);
    QCOMPARE(tool.presenter.status(2), QStringLiteral("DTU:05597955001 IO input status(10 pin):Low"));
}

void TestNetworkE2e::overWiFi()
{
    // With --wifi-port 0 the simulator listens directly on a free port and prints that port.
    Background device(QStringLiteral("dtu-sim"), {QStringLiteral("--wifi-port"), QStringLiteral("0"),
                                                  QStringLiteral("--id"), DeviceId});
    const quint16 port = quint16(device.firstLine.toUInt());
    QVERIFY2(port != 0, "dtu-sim printed no port");
    Tool tool(QStringLiteral("WiFi"), port);
    QVERIFY(tool.readAll());
    QCOMPARE(PageSnapshot(tool.form, false), serialSnapshot_);

    // Answers the restart question no; no password is queued, and none must be asked for.
    tool.presenter.answers.enqueue(false);
    QSignalSpy written(&tool.dispatcher, &ReplyDispatcher::writeAnswered);
    QVERIFY2(tool.writes.click(QStringLiteral("SpeedButton7")), qPrintable(tool.presenter.lastMessage()));
    QVERIFY(written.wait(5000) || written.size() == 1);
    QCOMPARE(written.first().first().toBool(), true);
    QVERIFY(tool.presenter.prompts.isEmpty()); // no password on WiFi
}

void TestNetworkE2e::dtuctlOverTheNetwork_data()
{
    // Each row's placeholders are replaced with live endpoints before dtuctl runs; rows name the
    // exit code they expect.
    QTest::addColumn<QStringList>("arguments"); // %R: the relay's HOST:PORT, %W: the WiFi device's
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");        // a line of stdout
    QTest::newRow("read over the relay") << QStringList{"--relay", "%R", "--target", DeviceId, "read"} << 0 << "Edit1=05597955001";
    QTest::newRow("read over WiFi") << QStringList{"--wifi", "%W", "read"} << 0 << "Edit1=05597955001";
    QTest::newRow("set over the relay") << QStringList{"--relay", "%R", "--target", DeviceId, "--password", "Vovivoro", "set", "Edit3=45"} << 0 << "";
    // A one-second timeout keeps the row short, since the relay has no such device.
    QTest::newRow("device not at the relay") << QStringList{"--relay", "%R", "--target", "05597955099", "--timeout", "1", "read"} << 1 << "";
    QTest::newRow("nobody listens") << QStringList{"--wifi", "127.0.0.1:%D", "read"} << 4 << "";
    QTest::newRow("relay without target") << QStringList{"--relay", "%R", "read"} << 3 << "";
    QTest::newRow("two links") << QStringList{"--port", "/dev/null", "--wifi", "%W", "read"} << 3 << "";
}

void TestNetworkE2e::dtuctlOverTheNetwork()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    // All three programs run for every row, including rows that use one or none of them.
    Background relay(QStringLiteral("dtu-relay"), {QStringLiteral("--port"), QStringLiteral("0")});
    Background viaRelay(QStringLiteral("dtu-sim"), {QStringLiteral("--relay"), QStringLiteral("127.0.0.1:") + relay.firstLine,
                                                    QStringLiteral("--id"), DeviceId});
    Background wifi(QStringLiteral("dtu-sim"), {QStringLiteral("--wifi-port"), QStringLiteral("0"), QStringLiteral("--id"), DeviceId});
    // A free port is taken and released again, so %D names a port on which nothing listens.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const QString deadPort = QString::number(closed.serverPort());
    closed.close();
    for (QString &a : arguments)
        a.replace(QLatin1String("%R"), QStringLiteral("127.0.0.1:") + relay.firstLine)
            .replace(QLatin1String("%W"), QStringLiteral("127.0.0.1:") + wifi.firstLine)
            .replace(QLatin1String("%D"), deadPort);
    // The device registers with its first heartbeat; give it a moment.
    QTest::qWait(300);
    QProcess dtuctl;
    dtuctl.start(SimProcess::Program(QStringLiteral("dtuctl")), arguments);
    // 15 s covers the slowest row, including the one-second timeout row.
    QVERIFY(dtuctl.waitForFinished(15000));
    const QString out = QString::fromUtf8(dtuctl.readAllStandardOutput());
    // On a wrong exit code the failure message is dtuctl's stderr.
    QVERIFY2(dtuctl.exitCode() == exitCode, qPrintable(QString::fromLocal8Bit(dtuctl.readAllStandardError())));
    // An empty expected output checks the exit code only; otherwise one whole stdout line must
    // match.
    if (!output.isEmpty())
        QVERIFY2(out.split(QLatin1Char('\n')).contains(output), qPrintable(out));
}

QTEST_GUILESS_MAIN(TestNetworkE2e)

// SIGTERM ends the relay and the device the normal way, sockets open: closing
// sockets must not call back into half-destroyed servers.
void TestNetworkE2e::programsEndCleanlyWithConnectionsOpen()
{
    Background relay(QStringLiteral("dtu-relay"), {QStringLiteral("--port"), QStringLiteral("0")});
    const quint16 port = quint16(relay.firstLine.toUInt());
    QVERIFY(port != 0);
    Background device(QStringLiteral("dtu-sim"), {QStringLiteral("--relay"), QStringLiteral("127.0.0.1:%1").arg(port),
                                                  QStringLiteral("--id"), DeviceId, QStringLiteral("--wifi-port"),
                                                  QStringLiteral("0")});
    Tool tool(QStringLiteral("Network"), port);
    QVERIFY(tool.waitDeviceOnline());
    // The device goes first, then the relay, each still holding its connections; both must end
    // normally with code 0, and the Background destructors later find them already finished.
    for (Background *program : {&device, &relay}) {
        program->process.terminate();
        QVERIFY(program->process.waitForFinished(5000));
        QCOMPARE(program->process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->process.exitCode(), 0);
    }
}

#include "test_network_e2e.moc"
