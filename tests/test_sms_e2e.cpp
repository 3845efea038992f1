// SMS sending end to end over a pseudo-terminal: the tool's SMS sending against
// dtu-sim --sms-modem, and dtuctl sms with its exit codes.
#include "app/main_window_setup.h"
#include "app/reply_dispatcher.h"
#include "links/serial_link.h"
#include "recording_presenter.h"
#include "program_run.h"
#include "sim_process.h"
#include "tools/sms_sending.h"
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {
// What the simulator printed, once it has printed lines lines (or 3 s passed).
QByteArray simOutput(SimProcess &sim, int lines)
{
    // Polls at most 300 times with a 10 ms qWait, about 3 s in all; qWait runs the event loop so
    // the simulator's output can arrive. The result may hold more lines than asked for.
    QByteArray out;
    for (int i = 0; i < 300 && out.count('\n') < lines; ++i) {
        QTest::qWait(10);
        out += sim.output();
    }
    return out;
}
} // namespace

// Each test starts its own dtu-sim through SimProcess and either drives the tool's SmsSending
// against it or runs dtuctl and checks its exit code and output.
class TestSmsE2e : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void toolSendsThroughTheSimulator_data();
    void toolSendsThroughTheSimulator();
    void dtuctlExitCodes_data();
    void dtuctlExitCodes();
    void dtuctlGroupFromFile();
    void dtuctlBadInput_data();
    void dtuctlBadInput();
    void dtuctlHostileList_data();
    void dtuctlHostileList();
};

void TestSmsE2e::initTestCase()
{
    // Fails the whole test case at once when the simulator binary cannot be found, instead of
    // letting every test fail on its own.
    QVERIFY2(!SimProcess::Program("dtu-sim").isEmpty(), "DTU_BIN_DIR is not set");
}

void TestSmsE2e::toolSendsThroughTheSimulator_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("newVersion");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("printed");
    // The ComboBox_5 index picks the data type: 1 for ASCII, 2 for UCS2 and 0 for HEX in these
    // rows. In the HEX row the simulator prints the bytes spaced.
    QTest::newRow("ASCII") << 1 << true << "Hello" << QByteArray("SMS to 13800138000: Hello\n");
    QTest::newRow("ASCII, old version") << 1 << false << "Hi" << QByteArray("SMS to 13800138000: Hi\n");
    // The simulator prints raw bytes, so the expected Chinese line is turned into the local 8-bit
    // encoding before it is compared.
    QTest::newRow("UCS2") << 2 << true << QStringLiteral("你好") << QStringLiteral("SMS to 13800138000: 你好\n").toLocal8Bit();
    QTest::newRow("HEX") << 0 << true << "414243" << QByteArray("SMS to 13800138000: 41 42 43\n");
}

void TestSmsE2e::toolSendsThroughTheSimulator()
{
    QFETCH(int, type);
    QFETCH(bool, newVersion);
    QFETCH(QString, text);
    QFETCH(QByteArray, printed);
    // --work-mode lets the modem send; without it (see the configuration-mode row in
    // dtuctlExitCodes_data) it does not answer.
    SimProcess sim({"--sms-modem", "--work-mode"});
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));

    Session session;
    MemoryForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    SerialLink link{presenter};
    ReplyDispatcher dispatcher{ctx};
    // The language and modem state are set after this construction; the English log line checked
    // below needs the sending to see those later values.
    SmsSending sms{{form, presenter, session.ModemWorking, session.CurrentOperation, session.ShowCodes, session.UiLanguage}, link};
    session.UiLanguage = QStringLiteral("EN");
    session.FirstCom = 1;
    CreateMainWindow(ctx);
    session.ModemWorking = true;
    // Binds port 1 to the simulator's pseudo-terminal, then opens port 1 at baud index 9, the same
    // values the settings defaults give.
    link.binding().setConfigured({{1, sim.path()}});
    QVERIFY(link.open(1, 9));
    // Answers reach SmsSending only through the dispatcher, so both calls are needed before
    // sending or no answer would ever end the send.
    dispatcher.listenTo(link);
    dispatcher.setSmsSending(&sms);

    form.setIndex("ComboBox_5", type);
    form.setChecked("CheckBox3", newVersion);
    form.setText("ComboBox_4", "13800138000");
    form.setText("Memo2", text);
    QSignalSpy ended(&sms, &SmsSending::sendingEnded);
    sms.SendClicked();
    QVERIFY(ended.wait(3000));
    QVERIFY2(presenter.logLines.contains("Send to:13800138000 Successfully!"), qPrintable(presenter.logLines.join('|')));
    // The simulator prints one line per message it receives, so exactly one line is expected here.
    QCOMPARE(simOutput(sim, 1), printed);
}

void TestSmsE2e::dtuctlExitCodes_data()
{
    QTest::addColumn<QStringList>("simArguments");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    const QStringList work = {"--sms-modem", "--work-mode"};
    // Exit codes: 0 when the modem reports the message sent, 2 when it reports failure, and 1 when
    // a modem in configuration mode gives no answer within --timeout.
    QTest::newRow("sent") << work << QStringList{"sms", "--to", "13800138000", "Hello"} << 0
                          << QByteArray("Send to:13800138000 Successfully!\n");
    QTest::newRow("sent as UCS2") << work << QStringList{"sms", "--type", "ucs2", "--to", "10086", QStringLiteral("查询")} << 0
                                  << QByteArray("Send to:10086 Successfully!\n");
    QTest::newRow("failed") << (work + QStringList{"--sms-fail"}) << QStringList{"sms", "--to", "13800138000", "Hello"} << 2
                            << QByteArray("Send to:13800138000 Failed!\n");
    // With the half-second timeout the run ends quickly; it prints nothing on stdout, only the
    // exit code of 1.
    QTest::newRow("modem in configuration mode") << QStringList{"--sms-modem"}
                                                 << QStringList{"--timeout", "0.5", "sms", "--to", "13800138000", "Hello"} << 1
                                                 << QByteArray();
}

void TestSmsE2e::dtuctlExitCodes()
{
    QFETCH(QStringList, simArguments);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    SimProcess sim(simArguments);
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    // The port and --sms-modem come first, followed by the row's own global options and sms
    // subcommand.
    const ProgramRun r = dtuctl(QStringList{"--port", sim.path(), "--sms-modem"} + arguments);
    // QVERIFY2 rather than QCOMPARE, so a wrong exit code shows dtuctl's stderr as well.
    QVERIFY2(r.exitCode == exitCode, qPrintable(QString::number(r.exitCode) + " " + QString::fromLocal8Bit(r.err)));
    QCOMPARE(r.out, out);
}

void TestSmsE2e::dtuctlGroupFromFile()
{
    SimProcess sim({"--sms-modem", "--work-mode"});
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    QTemporaryDir dir;
    const QString list = dir.filePath("SimCode.txt");
    QFile f(list);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // CRLF line ends and an empty line: the empty line is skipped, leaving three numbers, each
    // sent in order.
    f.write("13800000001\r\n\r\n13800000002\r\n13800000003\r\n");
    f.close();
    // The words after the options are joined with single spaces into the text "Meeting at ten".
    const ProgramRun r = dtuctl({"--port", sim.path(), "--sms-modem", "sms", "--to-file", list, "Meeting", "at", "ten"});
    QVERIFY2(r.exitCode == 0, qPrintable(QString::fromLocal8Bit(r.err)));
    QCOMPARE(r.out, QByteArray("Send to:13800000001 Successfully!\nSend to:13800000002 Successfully!\n"
                               "Send to:13800000003 Successfully!\n"));
    QCOMPARE(simOutput(sim, 3), QByteArray("SMS to 13800000001: Meeting at ten\nSMS to 13800000002: Meeting at ten\n"
                                           "SMS to 13800000003: Meeting at ten\n"));
}

void TestSmsE2e::dtuctlBadInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // Bad or conflicting arguments and an unreadable list give exit code 3; a port that cannot be
    // opened gives 4.
    QTest::newRow("no number") << QStringList{"--port", "/dev/null", "sms", "Hello"} << 3;
    QTest::newRow("number and file") << QStringList{"--port", "/dev/null", "sms", "--to", "1", "--to-file", "x", "Hello"} << 3;
    QTest::newRow("no text") << QStringList{"--port", "/dev/null", "sms", "--to", "1"} << 3;
    QTest::newRow("unknown type") << QStringList{"--port", "/dev/null", "sms", "--type", "utf8", "--to", "1", "Hello"} << 3;
    QTest::newRow("missing list") << QStringList{"--port", "/dev/null", "sms", "--to-file", "/nonexistent/SimCode.txt", "Hello"} << 3;
    QTest::newRow("no such port") << QStringList{"--port", "/nonexistent/tty", "sms", "--to", "1", "Hello"} << 4;
}

void TestSmsE2e::dtuctlBadInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    const ProgramRun r = dtuctl(arguments);
    QVERIFY2(r.exitCode == exitCode, qPrintable(QString::number(r.exitCode) + " " + QString::fromLocal8Bit(r.err)));
}

// dtuctl sms --to-file with a list that is no list ends at once with the reason,
// never waiting on a pipe or reading /dev/zero to the end.
void TestSmsE2e::dtuctlHostileList_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << "fifo" << "not a regular file";
    QTest::newRow("link to /dev/zero") << "zero" << "not a regular file";
    QTest::newRow("huge file") << "huge" << "larger than 1048576 bytes";
}

void TestSmsE2e::dtuctlHostileList()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString list = dir.filePath("SimCode.txt");
    // A FIFO with no writer would block any reader, so dtuctl must refuse it by its file type
    // rather than by trying to read it.
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);
    else if (kind == "zero")
        QVERIFY(QFile::link("/dev/zero", list));
    else {
        QFile f(list);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 3 << 30 is 3221225472 bytes, far past the 1048576-byte limit in the expected message.
        QVERIFY(f.resize(qint64(3) << 30));
    }
    // The 20000 ms limit turns a hang on the pipe or on /dev/zero into a failed test instead of a
    // stuck run.
    const ProgramRun r = RunProgram("dtuctl", {"--port", "/dev/null", "sms", "--to-file", list, "Hello"}, 20000);
    QVERIFY2(r.exitCode == 3, qPrintable(QString::number(r.exitCode) + " " + QString::fromLocal8Bit(r.err)));
    // The whole stderr line is checked: the program name, the list's path and the reason.
    QCOMPARE(QString::fromLocal8Bit(r.err).trimmed(), "dtuctl: cannot read " + list + ": " + reason);
}

QTEST_GUILESS_MAIN(TestSmsE2e)
#include "test_sms_e2e.moc"
