// Restart, factory restore and mode switch end to end over a pseudo-terminal: the
// tool against dtu-sim, and dtuctl's exit codes against dtu-sim or a scripted device.
#include "app/device_operations.h"
#include "app/main_window_setup.h"
#include "app/read_operation.h"
#include "app/reply_dispatcher.h"
#include "links/serial_link.h"
#include "pages/page_controls.h"
#include "protocol/comm_fun.h"
#include "pty_pair.h"
#include "recording_presenter.h"
#include "program_run.h"
#include "page_snapshot.h"
#include "sim_process.h"
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

namespace {
// The password restoreFactory and dtuctl's factory command accept. dtuctlWrongPasswordSendsNothing
// gives one that differs only in letter case and expects a refusal, so the check is
// case-sensitive.
const QString RightPassword = QStringLiteral("Vovivoro");

// The main window as far as these operations go, its port bound to path.
struct Tool {
    // Members are initialised in declaration order, so the order here is needed. ctx is built from
    // session, form and presenter, and link, dispatcher, read and ops are all built from ctx or
    // link.
    Session session;
    MemoryForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    SerialLink link{presenter};
    ReplyDispatcher dispatcher{ctx};
    ReadOperation read{ctx, link};
    DeviceOperations ops{ctx, link};
    // Holds the result of link.open in the constructor. Every test checks it before sending
    // anything.
    bool opened = false;

    // With smsModem the session's FirstCom becomes 1 and the dispatcher is never attached to the
    // link. Replies then reach only nextReply's spy on replyReceived, and nothing handles them.
    explicit Tool(const QString &path, bool smsModem = false)
    {
        session.UiLanguage = QStringLiteral("EN");
        session.FirstCom = smsModem ? 1 : 0;
        CreateMainWindow(ctx);
        // Binds port index 1 to the pseudo-terminal path of dtu-sim. The open below uses that same
        // index 1.
        link.binding().setConfigured({{1, path}});
        opened = link.open(1, 9);
        if (!smsModem)
            dispatcher.listenTo(link);
    }

    // Reads all parameters; false when no answer came.
    bool readAll()
    {
        // The spy exists before read.start(), so a parametersRead emitted inside start() is still
        // counted. wait() only sees later emissions, which is why a count of one also passes.
        QSignalSpy done(&dispatcher, &ReplyDispatcher::parametersRead);
        return read.start() && (done.wait(3000) || done.size() == 1);
    }

    // The next reply on the line, "" when none came in time.
    QByteArray nextReply(int ms = 3000)
    {
        QSignalSpy reply(&link, &SerialLink::replyReceived);
        // Only replies that arrive after this call are seen. If none comes within ms and none was
        // caught, the empty array tells the caller there was no reply.
        if (!reply.wait(ms) && reply.isEmpty())
            return QByteArray();
        // The first argument of the first replyReceived emission. Any later replies in the same
        // wait are dropped.
        return reply.first().first().toByteArray();
    }
};

// Lets frames be written in the tests as hex text.
QByteArray bytes(const char *hex) { return TCommFun::HexToBytes(QByteArray(hex)); }


} // namespace

class TestDeviceE2e : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests. It stops the run if the dtu-sim binary cannot be located.
    void initTestCase();
    void factoryRestoreBringsBackTheFactorySet_data();
    void factoryRestoreBringsBackTheFactorySet();
    void restartLeavesConfigurationMode();
    void smsModemConfirmsItsRestart();
    void dtuctlExitCodes_data();
    void dtuctlExitCodes();
    void dtuctlWrongPasswordSendsNothing();
    void dtuctlNoAnswerInWorkMode();
    void dtuctlRefused_data();
    void dtuctlRefused();
};

void TestDeviceE2e::initTestCase()
{
    QVERIFY2(!SimProcess::Program("dtu-sim").isEmpty(), "DTU_BIN_DIR is not set");
}

void TestDeviceE2e::factoryRestoreBringsBackTheFactorySet_data()
{
    // In the write row, dtu-sim starts with its own set and the tool writes the new device ID. In
    // the --items row, dtu-sim starts with the changed item already loaded.
    QTest::addColumn<bool>("byWrite"); // the change: a write, or the sim's --items
    QTest::newRow("after --items") << false;
    QTest::newRow("after a write") << true;
}

// Takes a snapshot of a fresh device's pages as the factory reference. It then changes the device
// ID and checks that a wrong password leaves the change in place, and that the right password
// brings the pages back to the reference.
void TestDeviceE2e::factoryRestoreBringsBackTheFactorySet()
{
    QFETCH(bool, byWrite);
    QStringList reference;
    {
        SimProcess fresh;
        QVERIFY2(!fresh.path().isEmpty(), qPrintable(fresh.errorText()));
        Tool tool(fresh.path());
        QVERIFY(tool.opened);
        QVERIFY(tool.readAll());
        // The snapshot after a full read of an unchanged device is the reference the restore must
        // reproduce.
        reference = PageSnapshot(tool.form, false);
    }

    QTemporaryFile items;
    QVERIFY(items.open());
    // One item for dtu-sim to load in place of its own. Its value is the ID that Edit1 is expected
    // to show after the read below.
    items.write("04 0B 3131313131313131313131  # another device ID\n");
    items.close();
    // Only the --items row passes the file. The write row starts dtu-sim with no arguments, so
    // there the file goes unused.
    SimProcess sim(byWrite ? QStringList() : QStringList{QStringLiteral("--items"), items.fileName()});
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    Tool tool(sim.path());
    QVERIFY(tool.opened);
    if (byWrite) {
        // The device ID item alone, written as a page write sends it.
        QVERIFY(tool.link.send(bytes("7B91000D040B31313131313131313131317C")));
        // A write is expected to be confirmed with the same reply that restart and factory restore
        // give below.
        QCOMPARE(tool.nextReply(), bytes("7B9200007C"));
    }
    QVERIFY(tool.readAll());
    QCOMPARE(tool.form.text("Edit1"), QStringLiteral("11111111111"));
    // Makes sure the change shows in the whole snapshot. Otherwise the final comparison would pass
    // even if the restore did nothing.
    QVERIFY(PageSnapshot(tool.form, false) != reference);

    // A wrong password sends nothing: the device keeps what it holds.
    tool.presenter.passwords.enqueue(QStringLiteral("wrong"));
    QVERIFY(!tool.ops.restoreFactory());
    QVERIFY(tool.readAll());
    // The ID read back is still the changed one, so the device received nothing.
    QCOMPARE(tool.form.text("Edit1"), QStringLiteral("11111111111"));

    tool.presenter.passwords.enqueue(RightPassword);
    QVERIFY(tool.ops.restoreFactory());
    QCOMPARE(tool.nextReply(), bytes("7B9200007C"));
    QVERIFY(tool.readAll());
    // After the restore, every page matches the fresh device again.
    QCOMPARE(PageSnapshot(tool.form, false), reference);
}

// A restarted device runs in work mode and ignores a read until it is switched
// back to configuration mode.
void TestDeviceE2e::restartLeavesConfigurationMode()
{
    SimProcess sim;
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    Tool tool(sim.path());
    QVERIFY(tool.opened);
    // The restart is confirmed first. Only after that does the device stop answering reads.
    QVERIFY(tool.ops.restart());
    QCOMPARE(tool.nextReply(), bytes("7B9200007C"));

    QSignalSpy readDone(&tool.dispatcher, &ReplyDispatcher::parametersRead);
    QVERIFY(tool.read.start());
    // In work mode the read gets no answer. 600 ms is enough to show that no parametersRead
    // arrives.
    QVERIFY(!readDone.wait(600));

    QSignalSpy switched(&tool.dispatcher, &ReplyDispatcher::modeSwitched);
    // switchMode(false) asks for configuration mode, and modeSwitched reports false for it. Panel
    // 2 carries the success text, and the read afterwards works again.
    QVERIFY(tool.ops.switchMode(false));
    QVERIFY(switched.wait(3000));
    QCOMPARE(switched.first().first().toBool(), false);
    QCOMPARE(tool.presenter.status(2), QStringLiteral("Change into Setting mode successfully!"));
    QVERIFY(tool.readAll());

    QVERIFY(tool.ops.switchMode(true));
    QVERIFY(switched.wait(3000));
    // The spy holds both switches by now, so the one to work mode is the last entry, reported as
    // true.
    QCOMPARE(switched.last().first().toBool(), true);
    QCOMPARE(tool.presenter.lastMessage(), QStringLiteral("Change into work mode successfully!"));
}

void TestDeviceE2e::smsModemConfirmsItsRestart()
{
    SimProcess sim({QStringLiteral("--sms-modem")});
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    // Without the dispatcher listening, the SMS modem's confirmation is read straight off the
    // link. It is a different frame from the DTU's.
    Tool tool(sim.path(), true);
    QVERIFY(tool.opened);
    QVERIFY(tool.ops.restartSmsModem());
    QCOMPARE(tool.nextReply(), bytes("7B9B00007C"));
}

// The exit codes follow dtuctl's help text: 0 done, 3 invalid input, 4 link failure.
void TestDeviceE2e::dtuctlExitCodes_data()
{
    QTest::addColumn<QStringList>("simArguments");
    QTest::addColumn<QStringList>("arguments"); // after --port
    QTest::addColumn<int>("exitCode");

    QTest::newRow("restart") << QStringList() << QStringList{"restart"} << 0;
    QTest::newRow("SMS modem restart") << QStringList{"--sms-modem"} << QStringList{"--sms-modem", "restart"} << 0;
    QTest::newRow("factory") << QStringList() << QStringList{"factory", "--password", "Vovivoro"} << 0;
    QTest::newRow("mode config") << QStringList() << QStringList{"mode", "config"} << 0;
    QTest::newRow("mode work") << QStringList() << QStringList{"mode", "work"} << 0;
    QTest::newRow("factory without password") << QStringList() << QStringList{"factory"} << 3;
    QTest::newRow("mode without mode") << QStringList() << QStringList{"mode"} << 3;
    QTest::newRow("mode sideways") << QStringList() << QStringList{"mode", "sideways"} << 3;
    // Two modes in one call count as invalid input, just as a missing or unknown mode does.
    QTest::newRow("mode twice") << QStringList() << QStringList{"mode", "work", "config"} << 3;
    QTest::newRow("restart with extra") << QStringList() << QStringList{"restart", "now"} << 3;
}

void TestDeviceE2e::dtuctlExitCodes()
{
    QFETCH(QStringList, simArguments);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    SimProcess sim(simArguments);
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    // The --timeout value is in seconds, and the command's own arguments follow the common
    // options.
    const ProgramRun r = dtuctl(QStringList{"--port", sim.path(), "--timeout", "3"} + arguments);
    QVERIFY2(r.exitCode == exitCode, r.err.constData());
    // Invalid input must always say on stderr what was wrong.
    if (exitCode == 3)
        QVERIFY(!r.err.isEmpty());

    // With a port that does not exist, a valid command ends with 4 (link failure) but an invalid
    // one still ends with 3. The arguments are therefore rejected before any port is opened.
    const ProgramRun lost = dtuctl(QStringList{"--port", "/nonexistent/dtu-tty", "--timeout", "1"} + arguments);
    QCOMPARE(lost.exitCode, exitCode == 0 ? 4 : exitCode);
}

void TestDeviceE2e::dtuctlWrongPasswordSendsNothing()
{
    // With --verbose, dtu-sim logs each frame it receives. This is what lets the test prove below
    // that no factory request arrived.
    SimProcess sim({QStringLiteral("--verbose")});
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    // The password differs from the right one only in letter case.
    const ProgramRun r = dtuctl({"--port", sim.path(), "--timeout", "2", "factory", "--password", "vovivoro"});
    QCOMPARE(r.exitCode, 3);
    QVERIFY(r.err.contains("wrong password"));
    // Gives dtu-sim time to log anything that did reach it before the log is checked.
    QTest::qWait(200);
    // The logged bytes would be the start of the factory request frame, which dtuctlRefused
    // expects as 7B9500007C.
    QVERIFY(!sim.log().contains("rx 7B 95"));
}

// After a switch to work mode the device ignores the restart: no answer in time.
void TestDeviceE2e::dtuctlNoAnswerInWorkMode()
{
    SimProcess sim;
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    // Each dtuctl run opens the same dtu-sim port anew. The mode chosen here stays in effect for
    // the following runs.
    QCOMPARE(dtuctl({"--port", sim.path(), "--timeout", "3", "mode", "work"}).exitCode, 0);
    // In work mode the restart gets no answer, so dtuctl gives up after 0.5 s with exit code 1 (no
    // answer in time).
    QCOMPARE(dtuctl({"--port", sim.path(), "--timeout", "0.5", "restart"}).exitCode, 1);
    QCOMPARE(dtuctl({"--port", sim.path(), "--timeout", "3", "mode", "config"}).exitCode, 0);
    QCOMPARE(dtuctl({"--port", sim.path(), "--timeout", "3", "restart"}).exitCode, 0);
}

// Each row pairs the exact frame dtuctl must send for its command with the answer the scripted
// device gives to refuse it.
void TestDeviceE2e::dtuctlRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    // Restart and factory restore are both refused with the same reply frame.
    QTest::newRow("restart refused") << QStringList{"restart"} << bytes("7B9A00007C") << bytes("7B9300007C");
    QTest::newRow("factory refused") << QStringList{"factory", "--password", "Vovivoro"} << bytes("7B9500007C")
                                     << bytes("7B9300007C");
    // A mode switch counts as refused when the answer reports the other mode. Here config is asked
    // for, and the reply is the frame modeAnswer reads as work mode.
    QTest::newRow("stays in work mode") << QStringList{"mode", "config"} << bytes("7B990001007C")
                                        << bytes("7B9900017C");
    // The reverse case: work is asked for, and the reply is the frame modeAnswer reads as setting
    // mode.
    QTest::newRow("stays in configuration mode") << QStringList{"mode", "work"} << bytes("7B990001017C")
                                                 << bytes("7B9900007C");
}

// A scripted device answers the request with a refusal.
void TestDeviceE2e::dtuctlRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    // The test itself plays the device on a bare pseudo-terminal, so it can answer with anything
    // it likes.
    PtyPair device;
    QVERIFY(device.isValid());
    QProcess p;
    // Started without waiting for it to finish, so the test can read the request and answer while
    // dtuctl waits for up to 5 s.
    p.start(SimProcess::Program(QStringLiteral("dtuctl")), QStringList{"--port", device.path(), "--timeout", "5"} + arguments);
    QVERIFY(p.waitForStarted(5000));
    QByteArray received;
    // Polls up to 250 times at 20 ms, about 5 s, gathering bytes until they equal the request. Any
    // extra or different byte means they never match, and the comparison below fails.
    for (int i = 0; i < 250 && received != request; ++i) {
        QTest::qWait(20);
        received += device.readAvailable();
    }
    QCOMPARE(received, request);
    QVERIFY(device.write(answer));
    // Kills a dtuctl that hangs so the test cannot block. The exit-status check then fails.
    if (!p.waitForFinished(10000))
        p.kill();
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // Exit code 2 is "refused by the device" in dtuctl's help text.
    QCOMPARE(p.exitCode(), 2);
}

QTEST_GUILESS_MAIN(TestDeviceE2e)
#include "test_device_e2e.moc"
