// The search end to end: the operation sends through the real port layer to a
// dtu-sim on a pseudo-terminal, the answer comes back through the quiet-gap
// receiver and the dispatcher, and the window state follows every step.
#include "app/port_set_logic.h"
#include "app/reply_dispatcher.h"
#include "app/search_operation.h"
#include "links/serial_link.h"
#include "pty_pair.h"
#include "recording_presenter.h"
#include "sim_process.h"
#include <QSignalSpy>
#include <QTest>

namespace {
// The window and the port dialog of the tool, wired as the main window wires them.
struct Tool {
    Session session;
    MemoryForm form;
    RecordingPresenter presenter;
    // Members are built in declaration order. Each later member is handed references to earlier
    // ones, so moving a line up would pass references to members not yet constructed.
    AppContext ctx{session, form, presenter};
    SerialLink link{presenter};
    // A separate form stands in for the port dialog. Its ComboBox1 chooses the port, which the
    // dialog tests change.
    MemoryForm dialog;
    PortSetLogic port{ctx, link, dialog};
    SearchOperation search{ctx, port, link};
    ReplyDispatcher dispatcher{ctx};

    // Binds COM1 to the given path, sets the mode radios, and gives the search button its starting
    // label.
    Tool(const QString &path, bool smsModem, const QString &language = QStringLiteral("EN"))
    {
        session.UiLanguage = language;
        session.ComPort = 1;
        session.PortPaths = {{1, path}};
        session.SmsModemMode = smsModem ? 1 : 0;
        form.setChecked(QStringLiteral("RadioButton1"), !smsModem);
        form.setChecked(QStringLiteral("RadioButton2"), smsModem);
        form.setText(QStringLiteral("SpeedButton2"), QStringLiteral("Search"));
        // These start disabled so the tests can see the search enable them again.
        for (const char *name : {"RadioButton1", "RadioButton2", "SpeedButton9", "N12"})
            form.setEnabled(QLatin1String(name), false);
        // The wiring comes first and create() comes last. Right after construction the port is
        // already open, or has already failed to open (see portOpen in answered and
        // portThatCannotOpen).
        port.setSearch(&search);
        dispatcher.setSearch(&search);
        dispatcher.listenTo(link);
        port.create();
    }

    // The stopped state in the session's language: not searching, the search labels and hint
    // restored, and both mode radios enabled again.
    bool idle() const
    {
        return !search.searching() && form.text("SpeedButton2") == ctx.en("搜索", "Search")
            && form.text("N6") == ctx.en("启动搜索", "Star Search")
            && form.hint("SpeedButton2") == ctx.en("启动搜索", "Star Search")
            && form.enabled("RadioButton1") && form.enabled("RadioButton2");
    }
};
} // namespace

class TestSearchOperation : public QObject {
    Q_OBJECT
private slots:
    void answered_data();
    void answered();
    void userStopsTheSearch();
    void progressDots();
    void portThatCannotOpen();
    void failedOpenInTheDialogStopsTheSearch();
    void closeInTheDialogStopsTheSearch();
    void failedSendStopsTheSearch();
};

// With variant 1 each version shows only its part in parentheses, e.g. "V1.0(HW2)" gives "HW2".
// The row with 7053 keeps the whole text. The SMS modem message uses a space where the DTU ones
// use CRLF. The Chinese row shows the parenthesis split also works on non-ASCII text and fullwidth
// colons.
void TestSearchOperation::answered_data()
{
    QTest::addColumn<QStringList>("simArguments");
    QTest::addColumn<bool>("smsModem");
    QTest::addColumn<int>("variantKey");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("status");

    const QStringList versions = {"--hardware", "V1.0(HW2)", "--software", "V3.1(SW5)"};
    QTest::newRow("DTU") << versions << false << 1 << "EN" << "Searched DTU Successfully!\r\nHardware:HW2,Software:SW5";
    QTest::newRow("DTU, factory variant") << versions << false << 7053 << "EN"
                                          << "Searched DTU Successfully!\r\nHardware:V1.0(HW2),Software:V3.1(SW5)";
    QTest::newRow("SMS modem") << versions + QStringList{"--sms-modem"} << true << 1 << "EN"
                               << "Searched SMS Modem Successfully! Hardware:HW2,Software:SW5";
    QTest::newRow("DTU, Chinese, Chinese texts")
        << QStringList{"--hardware", "硬件(甲)", "--software", "软件(乙)"} << false << 1 << "CN"
        << "成功搜索到DTU！\r\n硬件：甲,软件：乙";
}

void TestSearchOperation::answered()
{
    QFETCH(QStringList, simArguments);
    QFETCH(bool, smsModem);
    QFETCH(int, variantKey);
    QFETCH(QString, language);
    SimProcess sim(simArguments);
    // Answers to requests closer than the quiet gap would run together: the
    // search repeats at its usual 300 ms here.
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    Tool tool(sim.path(), smsModem, language);
    tool.session.VariantKey = variantKey;
    // ShowCodes is set on both the session and the link, so the link logs every Send and Receive
    // line checked at the end.
    tool.session.ShowCodes = true;
    tool.link.setShowCodes(true);
    QVERIFY(tool.port.portOpen());
    QSignalSpy glyph(&tool.search, &SearchOperation::searchingChanged);

    // The toggle marks the search as on at once, but the button keeps its idle label until the
    // first tick.
    tool.search.toggle();
    QVERIFY(tool.search.searching());
    QVERIFY(!tool.search.timerRunning()); // the 500 ms before the first tick
    QCOMPARE(tool.form.text("SpeedButton2"), tool.ctx.en("搜索", "Search"));
    // Within about 500 ms the repeating timer runs, and only then do the button, hint and menu
    // text switch to Stop.
    QTRY_VERIFY_WITH_TIMEOUT(tool.search.timerRunning(), 2000);
    QCOMPARE(tool.form.text("SpeedButton2"), tool.ctx.en("停止", "Stop"));
    QCOMPARE(tool.form.hint("SpeedButton2"), tool.ctx.en("停止搜索", "Stop Search"));
    QCOMPARE(tool.form.text("N6"), tool.ctx.en("停止搜索", "Stop Search"));
    QVERIFY(!tool.form.enabled("RadioButton1"));
    QCOMPARE(tool.session.CurrentOperation, QStringLiteral("Search"));
    QVERIFY(!tool.session.ModemWorking);

    // The search ends by itself once the dispatcher passes it the answer.
    QTRY_VERIFY_WITH_TIMEOUT(!tool.search.searching(), 5000);
    QTEST(tool.presenter.status(2), "status");
    // Exactly one message box: the success notice, with no error before it.
    QCOMPARE(tool.presenter.messages.size(), 1);
    QVERIFY(tool.idle());
    QVERIFY(tool.form.enabled("SpeedButton9"));
    QVERIFY(tool.form.enabled("N12"));
    // searchingChanged fires twice, on at the start and off at the answer, so whatever follows it
    // is redrawn both times.
    QCOMPARE(glyph.size(), 2);
    QCOMPARE(glyph.at(0).at(0).toBool(), true);
    QCOMPARE(glyph.at(1).at(0).toBool(), false);
    // The DTU search is ten 0xAA bytes and the SMS modem search ten 0xBB; the link logs each byte
    // followed by a space.
    const QString request = smsModem ? QStringLiteral("Send:BB BB BB BB BB BB BB BB BB BB ")
                                     : QStringLiteral("Send:AA AA AA AA AA AA AA AA AA AA ");
    QVERIFY(tool.presenter.logLines.contains(request));
    // The last log line is the reply, which starts with the 7B 90 head of a search answer frame.
    QVERIFY(tool.presenter.logLines.last().startsWith(QStringLiteral("Receive(HEX):7B 90 ")));
}

void TestSearchOperation::userStopsTheSearch()
{
    SimProcess sim({"--sms-modem"}); // a DTU search goes unanswered
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    Tool tool(sim.path(), false);
    tool.search.toggle();
    // The "Searching DTU" status shows the ticks are running before the stop.
    QTRY_VERIFY_WITH_TIMEOUT(tool.presenter.status(2).startsWith(QStringLiteral("Searching DTU")), 3000);
    tool.search.toggle();
    QVERIFY(tool.idle());
    QCOMPARE(tool.presenter.status(2), QStringLiteral("Search be stopped！"));
    // ModemWorking, false during a search (see answered), is set again by the stop.
    QVERIFY(tool.session.ModemWorking);

    // Stopped during the 500 ms wait, the search never begins.
    tool.search.toggle();
    QVERIFY(tool.search.searching());
    tool.search.toggle();
    // 700 ms is longer than the 500 ms opening delay, so a tick that was still pending would have
    // started by now.
    QTest::qWait(700);
    QVERIFY(tool.idle());
    QVERIFY(!tool.search.timerRunning());
}

// One dot for ticks 1-5, up to six for 26-30, and one again after 30.
void TestSearchOperation::progressDots()
{
    // The count is one dot per started five ticks: 1–5 give 1, 6 gives 2, and 26–30 give 6.
    QCOMPARE(SearchOperation::Dots(1), QStringLiteral("."));
    QCOMPARE(SearchOperation::Dots(5), QStringLiteral("."));
    QCOMPARE(SearchOperation::Dots(6), QStringLiteral(".."));
    QCOMPARE(SearchOperation::Dots(26), QStringLiteral("......"));
    QCOMPARE(SearchOperation::Dots(30), QStringLiteral("......"));

    PtyPair silent;
    Tool tool(silent.path(), false);
    // With 100 ms ticks starting at tick 29, tick 30 comes quickly and then the count wraps to 1.
    tool.session.SearchIntervalMs = 100;
    tool.session.SearchTick = 29;
    tool.search.toggle();
    QTRY_COMPARE_WITH_TIMEOUT(tool.presenter.status(2), QStringLiteral("Searching DTU......"), 3000); // tick 30
    QTRY_COMPARE_WITH_TIMEOUT(tool.presenter.status(2), QStringLiteral("Searching DTU."), 3000);      // tick 1
    QCOMPARE(tool.session.SearchTick, 1);
    tool.search.toggle();
}

// The open fails at the start; the first tick finds the port closed and ends the search.
void TestSearchOperation::portThatCannotOpen()
{
    Tool tool(QStringLiteral("/dev/no-such-tty"), false);
    QVERIFY(!tool.port.portOpen());
    // Drops the message from the failed open during construction, so only the search's own
    // messages are counted.
    tool.presenter.messages.clear();
    tool.search.toggle();
    // Starting the search tries the port again and fails at once; the second message names the
    // port.
    QCOMPARE(tool.presenter.messages.size(), 2);
    QCOMPARE(tool.presenter.messages.at(1).second, QStringLiteral("Open COM1 Fail！"));
    QCOMPARE(tool.presenter.status(2), QStringLiteral("Search DTU Fail!"));
    QTRY_VERIFY_WITH_TIMEOUT(tool.search.timerRunning(), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(!tool.search.searching(), 2000);
    QVERIFY(tool.idle());
    QCOMPARE(tool.presenter.status(2), QStringLiteral("Search be stopped！"));
    // Ending the search at the first tick adds no further message box.
    QCOMPARE(tool.presenter.messages.size(), 2);
}

void TestSearchOperation::failedOpenInTheDialogStopsTheSearch()
{
    PtyPair silent;
    Tool tool(silent.path(), false);
    tool.search.toggle();
    QTRY_VERIFY_WITH_TIMEOUT(tool.search.timerRunning(), 2000);
    // Index 6 is COM7, which has no binding, so the dialog's open fails. That failure stops the
    // search within the same call.
    tool.dialog.setIndex("ComboBox1", 6); // COM7: nothing behind it
    QVERIFY(!tool.port.open());
    QVERIFY(!tool.search.searching());
    QVERIFY(tool.idle());
    QCOMPARE(tool.presenter.status(2), QStringLiteral("Search DTU Fail!"));
}

void TestSearchOperation::closeInTheDialogStopsTheSearch()
{
    PtyPair silent;
    Tool tool(silent.path(), false);
    tool.search.toggle();
    QTRY_VERIFY_WITH_TIMEOUT(tool.search.timerRunning(), 2000);
    QVERIFY(tool.port.close());
    QVERIFY(tool.idle());
    QCOMPARE(tool.presenter.status(1), QStringLiteral("COM1 Closed"));
}

// The port goes away behind the dialog's back: the next send fails and ends the search.
void TestSearchOperation::failedSendStopsTheSearch()
{
    PtyPair silent;
    Tool tool(silent.path(), false);
    tool.search.toggle();
    QTRY_VERIFY_WITH_TIMEOUT(tool.search.timerRunning(), 2000);
    // Closed directly in the link's port set, the dialog never learns of it. Only the next tick's
    // failed send can end the search.
    tool.link.ports().close(1);
    QTRY_VERIFY_WITH_TIMEOUT(!tool.search.searching(), 2000);
    QVERIFY(tool.idle());
    QCOMPARE(tool.presenter.status(2), QStringLiteral("Search DTU Fail!"));
    QCOMPARE(tool.presenter.lastMessage(), QStringLiteral("The COM Port NOT opened!"));
}

// Only memory forms are used, so no widget application is needed.
QTEST_GUILESS_MAIN(TestSearchOperation)
#include "test_search_operation.moc"
