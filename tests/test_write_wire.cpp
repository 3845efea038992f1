// Writes end to end: the tool writes pages to dtu-sim over a pseudo-terminal and
// reads back what the device now holds; the device merging written items into its
// store; dtuctl set and its exit codes.
#include "app/main_window_setup.h"
#include "app/page_writes.h"
#include "app/read_operation.h"
#include "app/reply_dispatcher.h"
#include "links/serial_link.h"
#include "protocol/comm_fun.h"
#include "protocol/write_reply.h"
#include "pty_pair.h"
#include "recording_presenter.h"
#include "program_run.h"
#include "sim_process.h"
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {
// Tool wires one session, form and recording presenter into an app context and builds the link,
// dispatcher, read and write operations on it; members are built in declaration order, so ctx must
// follow session, form and presenter, and link must come before the dispatcher, read and writes
// that take it.
struct Tool {
    Session session;
    MemoryForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    SerialLink link{presenter};
    ReplyDispatcher dispatcher{ctx};
    ReadOperation read{ctx, link};
    PageWrites writes{ctx, link};
    // Set from link.open in the constructor; each test checks it before sending anything.
    bool opened = false;

    explicit Tool(const QString &path)
    {
        session.UiLanguage = QStringLiteral("EN");
        CreateMainWindow(ctx);
        // The binding maps port number 1 to the given pseudo-terminal path, so open(1, 9) below
        // opens that terminal.
        link.binding().setConfigured({{1, path}});
        // The dispatcher is connected before any request goes out, so every reply on the link
        // reaches parametersRead or writeAnswered.
        dispatcher.listenTo(link);
        opened = link.open(1, 9);
    }

    bool readAll()
    {
        // The spy is made before start, so it also records a signal emitted during start; wait
        // then times out with false, and size() == 1 still counts that as done.
        QSignalSpy done(&dispatcher, &ReplyDispatcher::parametersRead);
        return read.start() && (done.wait(5000) || done.size() == 1);
    }

    // Clicks the button and waits for the device's answer: 1 confirmed, 0 refused,
    // -1 nothing sent or no answer.
    int write(const QString &button)
    {
        // Same pattern as readAll: a signal caught before wait begins still leaves the spy
        // non-empty.
        QSignalSpy answered(&dispatcher, &ReplyDispatcher::writeAnswered);
        if (!writes.click(button))
            return -1;
        // Gives -1 only when no writeAnswered was recorded within the 5 seconds.
        if (!answered.wait(5000) && answered.isEmpty())
            return -1;
        // The first argument of the first writeAnswered emission is the device's verdict.
        return answered.first().first().toBool() ? 1 : 0;
    }
};

// Matches on name plus '=', so asking for Edit1 never returns an Edit16 line; a missing field
// gives an empty array, which makes the caller's QCOMPARE fail.
QByteArray fieldLine(const ProgramRun &r, const QByteArray &name)
{
    for (const QByteArray &line : r.out.split('\n'))
        if (line.startsWith(name + '='))
            return line;
    return {};
}
} // namespace

class TestWriteWire : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void writeThenReadBack();
    void setAllThenReadBack();
    void refusedWriteKeepsTheDevice();
    void mergeBlockItems_data();
    void mergeBlockItems();
    void dtuctlSet();
    void dtuctlSetExitCodes_data();
    void dtuctlSetExitCodes();
    void dtuctlSetNoAnswer();
};

void TestWriteWire::initTestCase()
{
    // Stops the whole run at once if the simulator program can't be found, instead of failing
    // every test one by one.
    QVERIFY2(!SimProcess::Program("dtu-sim").isEmpty(), "DTU_BIN_DIR is not set");
}

// Read, change the APN from "cmnet" to "internet", write page 2, read again.
void TestWriteWire::writeThenReadBack()
{
    SimProcess sim;
    // An empty path means the simulator did not start; errorText says why.
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    Tool tool(sim.path());
    QVERIFY(tool.opened);
    QVERIFY(tool.readAll());
    // "cmnet" is the APN the simulator starts with; the other tests rely on it too.
    QCOMPARE(tool.form.text("Edit16"), QStringLiteral("cmnet"));
    tool.form.setText("Edit16", QStringLiteral("internet"));

    QCOMPARE(tool.write("SpeedButton6"), 1);
    QCOMPARE(tool.presenter.status(2), QStringLiteral("Set Successfully!"));
    QCOMPARE(tool.presenter.questions.size(), 1); // the restart question, answered No
    // SpeedButton8 is enabled only after a confirmed write; the refused case below checks that it
    // stays disabled.
    QVERIFY(tool.form.enabled("SpeedButton8"));

    // The screen is changed without writing, so the next read proves the value comes from the
    // device and not from the form.
    tool.form.setText("Edit16", QStringLiteral("changed on screen only"));
    QVERIFY(tool.readAll());
    QCOMPARE(tool.form.text("Edit16"), QStringLiteral("internet"));
}

// Set-all carries the three pages in one write; the device answers once.
void TestWriteWire::setAllThenReadBack()
{
    SimProcess sim;
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    Tool tool(sim.path());
    QVERIFY(tool.readAll());
    // A read leaves the disabled IO alarm type unchosen; it travels as its design choice.
    QCOMPARE(tool.form.index("ComboBox26"), -1);
    // Eleven digits, the longest Edit1 accepts (see the "too long" row below).
    tool.form.setText("Edit1", QStringLiteral("05597955099"));
    tool.form.setText("Edit16", QStringLiteral("iot.apn"));
    // indexOf gives -1 if "9600" is not listed, which the next check catches.
    tool.form.setIndex("ComboBox8", tool.form.items("ComboBox8").indexOf(QStringLiteral("9600")));
    QVERIFY(tool.form.index("ComboBox8") >= 0);

    QCOMPARE(tool.write("SpeedButton5"), 1);
    // Leaves time for a stray second answer or question to arrive before the count is checked.
    QTest::qWait(300);
    QCOMPARE(tool.presenter.questions.size(), 1);

    QVERIFY(tool.readAll());
    QCOMPARE(tool.form.text("Edit1"), QStringLiteral("05597955099"));
    QCOMPARE(tool.form.text("Edit16"), QStringLiteral("iot.apn"));
    QCOMPARE(tool.form.itemText("ComboBox8"), QStringLiteral("9600"));
}

void TestWriteWire::refusedWriteKeepsTheDevice()
{
    // With this option the simulator refuses every write, as the checks below show.
    SimProcess sim({QStringLiteral("--refuse-writes")});
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    Tool tool(sim.path());
    QVERIFY(tool.readAll());
    tool.form.setText("Edit16", QStringLiteral("internet"));

    QCOMPARE(tool.write("SpeedButton6"), 0);
    QCOMPARE(tool.presenter.status(2), QStringLiteral("Set Failed!"));
    QCOMPARE(tool.presenter.lastMessage(), QStringLiteral("Set parameters Failed!"));
    QVERIFY(tool.presenter.questions.isEmpty());
    QVERIFY(!tool.form.enabled("SpeedButton8"));

    QVERIFY(tool.readAll());
    // After the refusal the device still holds its starting APN.
    QCOMPARE(tool.form.text("Edit16"), QStringLiteral("cmnet"));
}

void TestWriteWire::mergeBlockItems_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("after");

    // Each item is an identifier byte, a length byte and that many value bytes, e.g. 0101AA is
    // item 01 of length 1 with value AA; here item 01 grows to 3 bytes in its old place and
    // 0202BBBB follows.
    QTest::newRow("replace in place") << QByteArray("0101AA0202BBBB") << QByteArray("0103CCCCCC") << true
                                      << QByteArray("0103CCCCCC0202BBBB");
    QTest::newRow("add a new item") << QByteArray("0101AA") << QByteArray("0300") << true << QByteArray("0101AA0300");
    // A second stored copy of item 01 is removed when 01 is written.
    QTest::newRow("later copies go") << QByteArray("0101AA0202BBBB0101DD") << QByteArray("0101EE") << true
                                     << QByteArray("0101EE0202BBBB");
    // Stored items keep their order (01 then 02) with new values, and the unknown item 04 is
    // appended at the end.
    QTest::newRow("several items") << QByteArray("0101AA0202BBBB") << QByteArray("0201CC0101DD0400") << true
                                   << QByteArray("0101DD0201CC0400");
    QTest::newRow("empty write") << QByteArray("0101AA") << QByteArray() << true << QByteArray("0101AA");
    // 0205CC claims 5 value bytes but has 1, so the whole write is refused and even the valid
    // 0101BB is not applied.
    QTest::newRow("written item cut short: refused") << QByteArray("0101AA") << QByteArray("0101BB0205CC") << false
                                                     << QByteArray("0101AA");
    QTest::newRow("lone identifier: refused") << QByteArray("0101AA") << QByteArray("02") << false << QByteArray("0101AA");
    // The truncated stored item 0205BB stays at the tail, and the new item 0300 is put before it.
    QTest::newRow("a cut stored item stays last") << QByteArray("0101AA0205BB") << QByteArray("0300") << true
                                                  << QByteArray("0101AA03000205BB");
}

void TestWriteWire::mergeBlockItems()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, written);
    QByteArray block = QByteArray::fromHex(stored);
    QTEST(MergeBlockItems(&block, QByteArray::fromHex(written)), "ok");
    // toHex gives lower case, so it is upper-cased to match the table.
    QTEST(block.toHex().toUpper(), "after");
    // The two answer frames differ only in their second byte: 92 for confirmed, 93 for refused.
    QCOMPARE(BuildWriteAnswer(true), QByteArray::fromHex("7B9200007C"));
    QCOMPARE(BuildWriteAnswer(false), QByteArray::fromHex("7B9300007C"));
}

// dtuctl set writes the page that holds the name; dtuctl read then shows it.
void TestWriteWire::dtuctlSet()
{
    SimProcess sim;
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    // ComboBox8 takes a list index, as the out-of-range row below shows; success prints nothing to
    // stdout.
    const ProgramRun set = dtuctl({"--port", sim.path(), "set", "ComboBox8=5", "Edit16=internet"}); // pages 3 and 2
    QCOMPARE(set.exitCode, 0);
    QVERIFY(set.out.isEmpty());
    const ProgramRun read = dtuctl({"--port", sim.path(), "read"});
    QCOMPARE(read.exitCode, 0);
    QCOMPARE(fieldLine(read, "Edit16"), QByteArray("Edit16=internet"));
    QCOMPARE(fieldLine(read, "ComboBox8"), QByteArray("ComboBox8=5"));
}

void TestWriteWire::dtuctlSetExitCodes_data()
{
    QTest::addColumn<QStringList>("simArguments");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrHas");

    // Exit code 2 means the device refused, 3 means dtuctl rejected the input before writing, 0
    // means success.
    QTest::newRow("refused by the device") << QStringList{"--refuse-writes"} << QStringList{"set", "Edit16=internet"} << 2
                                           << "Set parameters Failed!";
    QTest::newRow("the page's check") << QStringList() << QStringList{"set", "Edit16="} << 3 << "APN can not be null!";
    // A page 1 write right after a read succeeds and leaves Edit16 alone, so the final check still
    // holds.
    QTest::newRow("page 1 right after a read") << QStringList()
                                               << QStringList{"set", "--page", "1", "Edit3=45"} << 0 << "";
    QTest::newRow("unknown field") << QStringList() << QStringList{"set", "Edit999=1"} << 3 << "Edit999";
    QTest::newRow("a label is no field") << QStringList() << QStringList{"set", "Label1=x"} << 3 << "Label1";
    QTest::newRow("list index out of range") << QStringList() << QStringList{"set", "ComboBox8=99"} << 3 << "ComboBox8";
    QTest::newRow("key filter") << QStringList() << QStringList{"set", "Edit2=12a"} << 3 << "Edit2";
    // Twelve digits, one more than Edit1 allows.
    QTest::newRow("too long") << QStringList() << QStringList{"set", "Edit1=123456789012"} << 3 << "at most 11";
    QTest::newRow("no Name=value") << QStringList() << QStringList{"set", "Edit16"} << 3 << "Name=value";
    QTest::newRow("no assignment") << QStringList() << QStringList{"set"} << 3 << "Name=value";
    QTest::newRow("bad page") << QStringList() << QStringList{"set", "--page", "20", "Edit16=a"} << 3 << "--page";
}

void TestWriteWire::dtuctlSetExitCodes()
{
    QFETCH(QStringList, simArguments);
    QFETCH(QStringList, arguments);
    QFETCH(QString, stderrHas);
    SimProcess sim(simArguments);
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    // Each row's arguments follow --port with the simulator's terminal.
    const ProgramRun r = dtuctl(QStringList{"--port", sim.path()} + arguments);
    QTEST(r.exitCode, "exitCode");
    QVERIFY2(QString::fromLocal8Bit(r.err).contains(stderrHas), r.err.constData());
    const ProgramRun read = dtuctl({"--port", sim.path(), "read"});
    // Runs for every row, including the successful one, since none of the rows changes Edit16 on
    // the device.
    QCOMPARE(fieldLine(read, "Edit16"), QByteArray("Edit16=cmnet")); // nothing written
}

// Nobody answers: 1 after the time-out; a port that cannot be opened: 4.
void TestWriteWire::dtuctlSetNoAnswer()
{
    // A pseudo-terminal with nothing on the other end, so a request gets no answer; the 0.5-second
    // timeout keeps the test short.
    PtyPair pty;
    QVERIFY(pty.isValid());
    QCOMPARE(dtuctl({"--port", pty.path(), "--timeout", "0.5", "set", "Edit16=internet"}).exitCode, 1);
    QCOMPARE(dtuctl({"--port", "/nonexistent/tty", "set", "Edit16=internet"}).exitCode, 4);
}

QTEST_GUILESS_MAIN(TestWriteWire)
#include "test_write_wire.moc"
