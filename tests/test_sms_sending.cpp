// SMS sending over a pseudo-terminal, the test playing the SMS modem: refusals,
// single messages and their answers, group sending driven by answers and by the
// time-out, stop, stray and hostile answers, and the echo lines.
#include "app/main_window_setup.h"
#include "app/reply_dispatcher.h"
#include "links/serial_link.h"
#include "protocol/comm_fun.h"
#include "protocol/sms_frame.h"
#include "pty_pair.h"
#include "recording_presenter.h"
#include "tools/sms_sending.h"
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <limits>

namespace {
// The numbers for group sending; the first one is also the default single target set in Tool's
// constructor.
const QStringList Three = {QStringLiteral("13800000001"), QStringLiteral("13800000002"), QStringLiteral("13800000003")};

// The main window as far as SMS sending goes, in SMS modem mode, its port bound
// to the pseudo-terminal.
struct Tool {
    // Members are constructed in declaration order, and ctx, link, dispatcher and sms take
    // references to earlier members, so this order must be kept.
    PtyPair pty;
    Session session;
    MemoryForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    SerialLink link{presenter};
    ReplyDispatcher dispatcher{ctx};
    SmsSending sms{{form, presenter, session.ModemWorking, session.CurrentOperation, session.ShowCodes, session.UiLanguage}, link};
    // Bytes read from the modem side but not yet taken as a frame; they are kept across calls so a
    // frame that arrives in pieces is still put together.
    QByteArray received;
    // False when the pseudo-terminal failed or the port did not open; each test checks it before
    // going on.
    bool opened = false;

    explicit Tool(const QString &language = QStringLiteral("EN"))
    {
        session.UiLanguage = language;
        session.FirstCom = 1;
        CreateMainWindow(ctx);
        session.ModemWorking = true;
        link.binding().setConfigured({{1, pty.path()}});
        // The && stops link.open from being tried on an invalid pseudo-terminal.
        opened = pty.isValid() && link.open(1, 9);
        dispatcher.listenTo(link);
        dispatcher.setSmsSending(&sms);
        // With these defaults a plain SendClicked sends the single message "abc" to the first
        // number.
        form.setText(QStringLiteral("ComboBox_4"), Three.first());
        form.setText(QStringLiteral("Memo2"), QStringLiteral("abc"));
    }

    // CheckBox1 turns on group sending over the list's items, and SpinEdit1 holds the time-out in
    // seconds as text.
    void group(const QStringList &numbers, const QString &seconds)
    {
        form.setItems(QStringLiteral("ComboBox_4"), numbers);
        form.setChecked(QStringLiteral("CheckBox1"), true);
        form.setText(QStringLiteral("SpinEdit1"), seconds);
    }

    // The next complete frame the modem got, waiting up to ms.
    std::optional<SmsFrame> nextFrame(int ms = 3000)
    {
        // Reads and scans again every 10 ms; a complete frame is removed from received by its
        // size, so the next call starts at the following frame.
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            received += pty.readAvailable();
            SmsFrame f;
            if (ScanSmsFrame(received, &f) == SmsFrameScan::Complete) {
                received.remove(0, f.size);
                return f;
            }
            if (clock.elapsed() > ms)
                return std::nullopt;
            QTest::qWait(10);
        }
    }

    // Nothing more reaches the modem within ms.
    bool silent(int ms)
    {
        // True only when nothing new arrived and no bytes were left over from earlier frames.
        QTest::qWait(ms);
        received += pty.readAvailable();
        return received.isEmpty();
    }

    // Answers with the frame's own head and number, the way the modem does, plus the given status.
    void answer(const SmsFrame &f, int status) { pty.write(BuildSmsAnswer(f.head, f.number, status)); }

    bool logHas(const QString &line) const { return presenter.logLines.contains(line); }
};
} // namespace

class TestSmsSending : public QObject {
    Q_OBJECT
private slots:
    void pageDefaults();
    void refusals_data();
    void refusals();
    void singleMessageAnswered_data();
    void singleMessageAnswered();
    void groupMovesOnAtEachAnswer();
    void groupMovesOnAfterTheInterval();
    void intervalFromTheBox_data();
    void intervalFromTheBox();
    void stopDuringGroup_data();
    void stopDuringGroup();
    void strayAnswerSendsNothing();
    void echoLines_data();
    void echoLines();
    void hostileAnswers_data();
    void hostileAnswers();
};

// ComboBox_5 at index 1 is the ASCII type; the time-out timer starts stopped, with 5000 ms.
void TestSmsSending::pageDefaults()
{
    Tool t;
    QCOMPARE(t.form.index("ComboBox_7"), 1);
    QCOMPARE(t.form.index("ComboBox_5"), 1);
    QVERIFY(t.form.checked("CheckBox3"));
    QVERIFY(!t.form.checked("CheckBox1"));
    QCOMPARE(t.form.text("SpinEdit1"), QStringLiteral("5"));
    QVERIFY(!t.sms.timer5().isActive());
    QCOMPARE(t.sms.timer5().interval(), 5000);
}

void TestSmsSending::refusals_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("working");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("warning");
    // An empty number or message is checked before the modem state, so the configuring row with no
    // number still gets this warning.
    const QString empty = QStringLiteral("Target number or message can not be null!");
    QTest::newRow("no number") << "" << "abc" << true << "EN" << empty;
    QTest::newRow("no message") << "13800000001" << "" << true << "EN" << empty;
    QTest::newRow("no number, modem configuring") << "" << "abc" << false << "EN" << empty;
    QTest::newRow("modem configuring") << "13800000001" << "abc" << false << "EN"
                                       << "SMS modem is Configuration status,you can not send message!";
    QTest::newRow("modem configuring, Chinese") << "13800000001" << "abc" << false << "CN"
                                                << QStringLiteral("当前SMS modem处于配置状态，如果你在读取或设置参数状态后，请重启它！");
    // The head byte carries six bits of the number's length: a longer one is refused, not cut.
    QTest::newRow("number of 64 digits") << QString(64, QLatin1Char('1')) << "abc" << true << "EN"
                                         << "The target number is too long (63 characters at most)!";
    QTest::newRow("number of 64 digits, Chinese") << QString(64, QLatin1Char('1')) << "abc" << true << "CN"
                                                  << QStringLiteral("目标手机号码太长（最多63个字符）！");
}

void TestSmsSending::refusals()
{
    QFETCH(QString, number);
    QFETCH(QString, message);
    QFETCH(bool, working);
    QFETCH(QString, language);
    QFETCH(QString, warning);
    // Each row opens the tool with the row's language, so the warning text is compared in that
    // language.
    Tool t(language);
    QVERIFY(t.opened);
    t.form.setText("ComboBox_4", number);
    t.form.setText("Memo2", message);
    t.session.ModemWorking = working;
    t.sms.SendClicked();
    // CurrentOperation becomes "SMS" even when the send is refused.
    QCOMPARE(t.session.CurrentOperation, QStringLiteral("SMS"));
    QCOMPARE(t.presenter.messages.size(), 1);
    QCOMPARE(t.presenter.messages.first().first, Presenter::Box::Warning);
    QCOMPARE(t.presenter.lastMessage(), warning);
    QVERIFY(!t.sms.sending());
    QVERIFY(t.form.enabled("SpeedButton_14"));
    // A refusal puts nothing on the line.
    QVERIFY(t.silent(100));
}

void TestSmsSending::singleMessageAnswered_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QString>("statusText");
    QTest::newRow("sent") << "EN" << 1 << "Send to:13800000001 Successfully!" << "Send to:13800000001 Successfully";
    QTest::newRow("failed") << "EN" << 2 << "Send to:13800000001 Failed!" << "Send to:13800000001 Failed";
    QTest::newRow("sent, Chinese") << "CN" << 1 << QStringLiteral("发送至13800000001成功！") << QStringLiteral("发送至13800000001成功！");
    QTest::newRow("failed, Chinese") << "CN" << 2 << QStringLiteral("发送至13800000001失败！") << QStringLiteral("发送至13800000001失败！");
    // With an unknown status no result line is logged and the status panel is not checked; the row
    // only checks that sending ends.
    QTest::newRow("unknown status") << "EN" << 7 << QString() << "Sending message......";
}

void TestSmsSending::singleMessageAnswered()
{
    QFETCH(QString, language);
    QFETCH(int, status);
    QFETCH(QString, logLine);
    QFETCH(QString, statusText);
    Tool t(language);
    QVERIFY(t.opened);
    t.sms.SendClicked();
    QVERIFY(t.sms.sending());
    QVERIFY(!t.form.enabled("SpeedButton_14"));
    QVERIFY(!t.form.enabled("ComboBox_5"));
    QVERIFY(!t.sms.timer5().isActive()); // single sending has no time-out
    QVERIFY(t.logHas(language == "CN" ? QStringLiteral("正在发送信息......") : QStringLiteral("Sending message......")));
    const std::optional<SmsFrame> f = t.nextFrame();
    QVERIFY(f);
    QCOMPARE(f->number, QByteArray("13800000001"));
    QCOMPARE(f->content, QByteArray("abc"));

    QSignalSpy ended(&t.sms, &SmsSending::sendingEnded);
    t.answer(*f, status);
    QVERIFY(ended.wait(3000));
    if (!logLine.isEmpty())
        QVERIFY2(t.logHas(logLine), qPrintable(t.presenter.logLines.join('|')));
    // Panel 2 of the status bar shows the result line without its "!"; it is compared only in
    // English and for a known status.
    if (language == "EN" && status != 7)
        QCOMPARE(t.presenter.panels.at(2), statusText);
    QVERIFY(!t.sms.sending());
    // stopFlag is set again once a send has ended, as it is after a group.
    QVERIFY(t.sms.stopFlag());
    QVERIFY(t.form.enabled("SpeedButton_14"));
    QVERIFY(t.form.enabled("SpinEdit1"));
    QVERIFY(t.silent(100));
}

void TestSmsSending::groupMovesOnAtEachAnswer()
{
    Tool t;
    QVERIFY(t.opened);
    t.group(Three, QStringLiteral("5")); // a 5 s time-out that never comes into play
    // The typed text is ignored: the group sends the list's items and selects each one as it goes,
    // as the index check shows.
    t.form.setText("ComboBox_4", QStringLiteral("typed"));
    QElapsedTimer clock;
    clock.start();
    t.sms.SendClicked();
    QVERIFY(t.form.visible("ProgressBar1"));
    QCOMPARE(t.sms.progressMaximum(), 3);
    QCOMPARE(t.sms.timer5().interval(), 5000);
    for (int i = 0; i < 3; ++i) {
        const std::optional<SmsFrame> f = t.nextFrame();
        QVERIFY2(f, qPrintable(QString::number(i)));
        QCOMPARE(QString::fromLatin1(f->number), Three.at(i));
        QCOMPARE(t.form.index("ComboBox_4"), i);
        QCOMPARE(t.sms.progressPosition(), i + 1);
        QVERIFY(t.sms.timer5().isActive());
        // A failure is logged and does not stop the group.
        t.answer(*f, i == 1 ? SmsStatus::Failed : SmsStatus::Sent);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!t.sms.sending(), 3000);
    // Three answers in well under the 5 s time-out show that each answer, not the timer, moved the
    // group on.
    QVERIFY(clock.elapsed() < 4000);
    QVERIFY(t.logHas("Send to:13800000002 Failed!"));
    QVERIFY(t.logHas("Send to:13800000003 Successfully!"));
    QCOMPARE(t.presenter.logLines.last(), QStringLiteral("Group Messages be Sent completely!"));
    QCOMPARE(t.presenter.panels.at(2), QStringLiteral("Group Messages be Sent completely!"));
    QVERIFY(!t.form.visible("ProgressBar1"));
    QCOMPARE(t.sms.progressPosition(), 3);
    QVERIFY(!t.sms.timer5().isActive());
    QVERIFY(t.sms.stopFlag());
    QVERIFY(t.silent(100));
}

void TestSmsSending::groupMovesOnAfterTheInterval()
{
    Tool t;
    QVERIFY(t.opened);
    // A second of the interval lasts 60 ms here; the box's 1 is raised to the least value, 2,
    // giving 120 ms.
    t.sms.setSecondMs(60);
    t.group(Three, QStringLiteral("1")); // raised to 2: a time-out of 2 x 60 ms here
    t.sms.SendClicked();
    QCOMPARE(t.form.text("SpinEdit1"), QStringLiteral("2"));
    QCOMPARE(t.sms.timer5().interval(), 120);
    QElapsedTimer clock;
    clock.start();
    QList<qint64> at;
    for (int i = 0; i < 3; ++i) {
        const std::optional<SmsFrame> f = t.nextFrame();
        QVERIFY(f);
        QCOMPARE(QString::fromLatin1(f->number), Three.at(i));
        at << clock.elapsed();
    }
    // No answers are sent, so each gap must be at least about the 120 ms time-out; 100 leaves room
    // for timer jitter.
    QVERIFY2(at[1] - at[0] >= 100 && at[2] - at[1] >= 100, qPrintable(QString("%1 %2 %3").arg(at[0]).arg(at[1]).arg(at[2])));
    QTRY_VERIFY_WITH_TIMEOUT(!t.sms.sending(), 3000);
    QVERIFY(t.logHas("Group Messages be Sent completely!"));
    QVERIFY(!t.form.visible("ProgressBar1"));
    // An answer after the time-out moved on is reported and sends nothing.
    t.pty.write(BuildSmsAnswer(SmsHeadByte(2, 11), Three.first().toLatin1(), SmsStatus::Sent));
    QTRY_VERIFY_WITH_TIMEOUT(t.logHas("Send to:13800000001 Successfully!"), 3000);
    QVERIFY(t.silent(100));
}

void TestSmsSending::intervalFromTheBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("boxAfter");
    QTest::addColumn<int>("intervalMs");
    // Below 2, or not a number, becomes 2 and is written back into the box; 7 gives 7000 ms.
    QTest::newRow("below the least") << "1" << "2" << 2000;
    QTest::newRow("not a number") << "x" << "2" << 2000;
    QTest::newRow("seven seconds") << "7" << "7" << 7000;
    // More milliseconds than an int holds must not wrap round to a negative time-out.
    QTest::newRow("beyond the timer's range") << "3000000" << "3000000" << std::numeric_limits<int>::max();
}

void TestSmsSending::intervalFromTheBox()
{
    QFETCH(QString, box);
    QFETCH(QString, boxAfter);
    QFETCH(int, intervalMs);
    Tool t;
    QVERIFY(t.opened);
    t.group(Three, box);
    t.sms.SendClicked();
    QCOMPARE(t.form.text("SpinEdit1"), boxAfter);
    QCOMPARE(t.sms.timer5().interval(), intervalMs);
    QVERIFY(t.sms.timer5().isActive());
    // Ends the group that this row started.
    t.sms.StopClicked();
}

void TestSmsSending::stopDuringGroup_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QString>("statusText");
    QTest::newRow("English") << "EN" << "Group Messages sending be stopped!" << "Group Messages sending be stopped!";
    QTest::newRow("Chinese") << "CN" << QStringLiteral("短信群发过程中被中止！") << QStringLiteral("短信群发过程中补中止！");
}

void TestSmsSending::stopDuringGroup()
{
    QFETCH(QString, language);
    QFETCH(QString, logLine);
    QFETCH(QString, statusText);
    Tool t(language);
    QVERIFY(t.opened);
    t.group(Three, QStringLiteral("5"));
    t.sms.SendClicked();
    const std::optional<SmsFrame> f = t.nextFrame();
    QVERIFY(f);
    // The modem state is set to false first, so the check below shows that Stop sets it back to
    // true.
    t.session.ModemWorking = false;
    t.sms.StopClicked();
    QVERIFY(!t.sms.sending());
    QVERIFY(!t.sms.timer5().isActive());
    QVERIFY(t.session.ModemWorking);
    QVERIFY(t.form.enabled("SpeedButton_14"));
    QVERIFY(!t.form.visible("ProgressBar1")); // at once, even if the modem never answers
    // The answer to the message on its way ends the group.
    t.answer(*f, SmsStatus::Sent);
    QTRY_VERIFY_WITH_TIMEOUT(t.logHas(logLine), 3000);
    QCOMPARE(t.presenter.panels.at(2), statusText);
    QVERIFY(!t.form.visible("ProgressBar1"));
    // After the stopped group's last answer, no further number is sent.
    QVERIFY(t.silent(150));
}

// An answer that arrives while no send is running is logged but starts nothing.
void TestSmsSending::strayAnswerSendsNothing()
{
    Tool t;
    QVERIFY(t.opened);
    t.group(Three, QStringLiteral("5"));
    t.form.setIndex("ComboBox_4", 0);
    t.pty.write(BuildSmsAnswer(SmsHeadByte(2, 11), Three.first().toLatin1(), SmsStatus::Sent));
    QTRY_VERIFY_WITH_TIMEOUT(t.logHas("Send to:13800000001 Successfully!"), 3000);
    QVERIFY(!t.sms.sending());
    QVERIFY(t.silent(150));
}

void TestSmsSending::echoLines_data()
{
    QTest::addColumn<bool>("showCodes");
    QTest::addColumn<bool>("hexBox");
    QTest::newRow("neither") << false << false;
    QTest::newRow("show codes") << true << false;
    QTest::newRow("hex box") << false << true;
    QTest::newRow("both") << true << true;
}

void TestSmsSending::echoLines()
{
    QFETCH(bool, showCodes);
    QFETCH(bool, hexBox);
    Tool t;
    QVERIFY(t.opened);
    t.session.ShowCodes = showCodes;
    t.form.setChecked("CheckBox2", hexBox);
    t.form.setText("Memo2", QStringLiteral("a"));
    t.sms.SendClicked();
    // The 17 frame bytes for "a" to 13800000001, each followed by a space, including after the
    // last one.
    const QString spaced = QStringLiteral("7B 8B 31 33 38 30 30 30 30 30 30 30 31 00 01 61 7D ");
    // "Sending:" follows ShowCodes and "(HEX:)" follows CheckBox2, each on its own, as the four
    // rows check.
    QCOMPARE(t.logHas("Sending:" + spaced), showCodes);
    QCOMPARE(t.logHas("(HEX:)" + spaced), hexBox);
}

void TestSmsSending::hostileAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("logLine"); // "" = no result line
    // An answer that stops before the size its head gives is a failure, never read.
    const QString cut = QStringLiteral("Incomplete reply from the device");
    QTest::newRow("start byte only") << QByteArray("\x7B", 1) << cut;
    QTest::newRow("head only") << QByteArray("\x7B\x8B", 2) << cut;
    // Head 0xBF claims 63 digits but only three bytes follow.
    QTest::newRow("length beyond the end") << QByteArray("\x7B\xBF" "123", 5) << cut;
    // Head 0x83 gives a three-byte number of CR, LF and 0x01; the logged line must begin "Send
    // to:...", so those raw bytes do not appear in the log.
    QTest::newRow("control characters in the number")
        << QByteArray("\x7B\x83\r\n\x01\x00\x01\x01\x7D", 9) << QStringLiteral("Send to:... Successfully!");
    // Bytes that do not start with 7B add no log line at all.
    QTest::newRow("not an SMS answer") << QByteArray("\xAA\x01\x02", 3) << QString();
}

void TestSmsSending::hostileAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, logLine);
    Tool t;
    QVERIFY(t.opened);
    t.sms.SendClicked();
    QVERIFY(t.nextFrame());
    const int before = int(t.presenter.logLines.size());
    // Each answer raises exactly one of the two signals, so their sum reaching 1 shows the answer
    // was handled.
    QSignalSpy replies(&t.link, &SerialLink::replyReceived);
    QSignalSpy incomplete(&t.link, &SerialLink::replyIncomplete);
    t.pty.write(answer);
    QTRY_VERIFY_WITH_TIMEOUT(replies.size() + incomplete.size() == 1, 3000);
    if (logLine.isEmpty())
        QCOMPARE(t.presenter.logLines.size(), before);
    else
        QVERIFY2(t.presenter.logLines.last().startsWith(logLine), qPrintable(t.presenter.logLines.last()));
    // None of these answers may be logged as the success of the message actually sent.
    QVERIFY(!t.logHas("Send to:13800000001 Successfully!"));
    QVERIFY(t.silent(100));
}

QTEST_GUILESS_MAIN(TestSmsSending)
#include "test_sms_sending.moc"
