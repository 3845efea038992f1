// The device's answers to writes as the dispatcher handles them: 0x92 and 0x93 on
// the serial path, 0xA0 and 0xA1 addressed, an SMS modem's 0x92, 0x93 and 0x9B;
// their texts, boxes, enabling, the restart question, the batch-ID step and the
// replies that arrive while the question is open.
#include "app/main_window_setup.h"
#include "app/port_set_logic.h"
#include "app/reply_dispatcher.h"
#include "links/serial_link.h"
#include "protocol/comm_fun.h"
#include "pty_pair.h"
#include "answer_frames.h"
#include "recording_presenter.h"
#include <QSignalSpy>
#include <QTest>

namespace {
// Buttons that a confirmed serial or network write enables. `enabled()` keeps this order, so a
// test compares the result with this whole list (all enabled) or with an empty list (none
// enabled).
const QStringList RestartButtons = {"SpeedButton3", "SpeedButton8", "SpeedButton10"};
// Buttons that only an SMS modem's 0x92 enables. Its 0x93 and 0x9B, and every DTU answer, leave
// both disabled.
const QStringList SmsModemButtons = {"SpeedButton11", "SpeedButton12"};

QByteArray direct(quint8 code) { return DirectAnswer(code); }

// The frame carries the ID 05597955002, yet the "0xA0 Set EN" row keeps Edit1 at 05597955001.
// Edit1 changes only through the batch step, never by copying the frame's ID.
QByteArray addressed(quint8 code) { return AddressedAnswer(code, "05597955002", "0001"); }

// `ctx` takes references to `session`, `form` and `presenter`, and `dispatcher` takes `ctx`. The
// members must stay in this declaration order so each is built before it is referenced.
struct Tool {
    Session session;
    MemoryForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    ReplyDispatcher dispatcher{ctx};

    // Language and `FirstCom` are set before `CreateMainWindow`, so the window is built with them.
    // `SmsModemMode` and `CurrentOperation` are assigned after it, so any value the window setup
    // gives them is overwritten.
    Tool(const QString &language, bool smsModem, const QString &operation)
    {
        session.UiLanguage = language;
        session.FirstCom = smsModem ? 1 : 0;
        CreateMainWindow(ctx);
        session.SmsModemMode = smsModem ? 1 : 0;
        session.CurrentOperation = operation;
        // The device ID that the batch step advances: 05597955001 becomes 05597955002 when a
        // ticked, confirmed write steps it.
        form.setText("Edit1", "05597955001");
    }

    // Returns the names from the list that the form reports enabled, in list order.
    QStringList enabled(const QStringList &names) const
    {
        QStringList on;
        for (const QString &n : names)
            if (form.enabled(n))
                on << n;
        return on;
    }
};

// A presenter whose question lets another reply arrive, as the nested event loop
// of a modal box would.
class NestingPresenter : public RecordingPresenter {
public:
    // Runs at the start of each question, before it is recorded. Tests use it to call
    // `DispatchReply` as a reply arriving inside the modal box would.
    std::function<void()> duringQuestion;
    QStringList statusDuringQuestion; // panel 2 after each question's nested replies
    // The hook runs first and panel 2 is read after it. If nested replies were handled inside the
    // question, panel 2 would already show their text. The answer itself still comes from
    // `RecordingPresenter`.
    bool ask(const QString &question) override
    {
        if (duringQuestion)
            duringQuestion();
        statusDuringQuestion << status(2);
        return RecordingPresenter::ask(question);
    }
};

// The English main window waiting for a write's answer, with a presenter that
// delivers replies while its restart question is open.
struct QuestionRig {
    Session session;
    MemoryForm form;
    NestingPresenter presenter;
    AppContext ctx{session, form, presenter};
    ReplyDispatcher dispatcher{ctx};

    // Only the language is set before the window is built. The operation is "Set", so a 0x92
    // reaches the restart question.
    QuestionRig()
    {
        session.UiLanguage = QStringLiteral("EN");
        CreateMainWindow(ctx);
        session.CurrentOperation = QStringLiteral("Set");
    }
};
} // namespace

class TestWriteAnswers : public QObject {
    Q_OBJECT
private slots:
    void dtuAnswers_data();
    void dtuAnswers();
    void restartQuestion_data();
    void restartQuestion();
    void smsModemAnswers_data();
    void smsModemAnswers();
    void smsSendingReplyIsNoWriteAnswer();
    void repliesWaitWhileTheQuestionIsOpen();
    void heldRepliesAreBounded_data();
    void heldRepliesAreBounded();
    void smsModemRestartReopensThePort();
};

// Each row holds a reply frame, the current operation, the UI language and whether CheckBox6 (the
// ID step) is ticked. It then gives the expected panel 2 status, question, box kind and text,
// whether the write counts as confirmed, and Edit1 afterwards.
void TestWriteAnswers::dtuAnswers_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("autoStep");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("box"); // -1 none
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("id");

    // Box kinds are kept as ints so they fit a test column and compare with the first element of
    // each recorded message.
    const int info = int(Presenter::Box::Information);
    const int warn = int(Presenter::Box::Warning);
    const QString same = "05597955001";
    const QString next = "05597955002";
    // Questions are compared as exact strings. The serial-path pair belongs to 0x92 and the
    // network pair to 0xA0, so any change to the dispatcher's wording breaks these rows.
    const QString q = "Set parameters Successfully,Will you restar DTU(Restar will exit setting status)？";
    const QString qCn = "参数设置成功，需要现在重启使参数生效吗(重启后会退出参数配置状态)？";
    const QString qNet = "Set parameters Successfully,Do you want to restar DTU and become effective?";
    const QString qNetCn = "参数设置成功，需要现在重启使参数生效吗？";

    // The ID steps only when Set, a success code and a ticked box come together. The unticked row,
    // the 0x93 rows and the Restar rows all keep 05597955001.
    QTest::newRow("0x92 Set EN, box ticked: the ID steps") << direct(0x92) << "Set" << "EN" << true << "Set Successfully!"
                                                           << q << -1 << "" << true << next;
    QTest::newRow("0x92 Set CN, box ticked: the ID steps") << direct(0x92) << "Set" << "CN" << true << "设置成功！" << qCn
                                                           << -1 << "" << true << next;
    QTest::newRow("0x92 Set CN, box not ticked") << direct(0x92) << "Set" << "CN" << false << "设置成功！" << qCn << -1 << ""
                                                 << true << same;
    // A language other than EN, here DE, gets the Chinese texts and still steps.
    QTest::newRow("0x92 Set, other language: Chinese texts, steps") << direct(0x92) << "Set" << "DE" << true
                                                                    << "设置成功！" << qCn << -1 << "" << true << next;
    // A Restar operation shows an information box instead of the question and never steps, even
    // with the box ticked.
    QTest::newRow("0x92 Restar CN: a restart never steps the ID") << direct(0x92) << "Restar" << "CN" << true << "设置成功！"
                                                                  << "" << info << "重启成功！" << true << same;
    QTest::newRow("0x92 Restar EN") << direct(0x92) << "Restar" << "EN" << false << "Set Successfully!" << "" << info
                                    << "Restar successfully!" << true << same;
    // After a Read, 0x92 shows an information box with the status text and asks nothing.
    QTest::newRow("0x92 after a read (factory restore)") << direct(0x92) << "Read" << "EN" << false << "Set Successfully!"
                                                         << "" << info << "Set Successfully!" << true << same;
    // Two bytes ahead of the frame must not stop the dispatcher finding the answer.
    QTest::newRow("0x92 behind noise") << QByteArray("\x00\x11", 2) + direct(0x92) << "Set" << "EN" << false
                                       << "Set Successfully!" << q << -1 << "" << true << same;
    // 0x93 raises a warning box with no question, counts as unconfirmed and leaves the ID even
    // when ticked.
    QTest::newRow("0x93 EN") << direct(0x93) << "Set" << "EN" << true << "Set Failed!" << "" << warn
                             << "Set parameters Failed!" << false << same;
    QTest::newRow("0x93 CN") << direct(0x93) << "Set" << "CN" << true << "设置失败！" << "" << warn << "参数设置失败！"
                             << false << same;
    // The addressed status text has two spaces between "Set" and "Successfully!", unlike the
    // direct one. Rows compare it exactly.
    QTest::newRow("0xA0 Set EN") << addressed(0xA0) << "Set" << "EN" << false << "Set  Successfully!" << qNet << -1 << ""
                                 << true << same;
    QTest::newRow("0xA0 Set CN, box ticked: steps on the network too") << addressed(0xA0) << "Set" << "CN" << true
                                                                       << "设置成功！" << qNetCn << -1 << "" << true << next;
    QTest::newRow("0xA0 Restar") << addressed(0xA0) << "Restar" << "EN" << false << "Set  Successfully!" << "" << info
                                 << "Restar DTU successfully!" << true << same;
    QTest::newRow("0xA0 Search") << addressed(0xA0) << "Search" << "EN" << false << "Set  Successfully!" << "" << info
                                 << "Set  successfully!" << true << same;
    // 0xA1 only writes panel 2: no box, no question, nothing enabled.
    QTest::newRow("0xA1 EN: status only") << addressed(0xA1) << "Set" << "EN" << false << "Set  Failed!" << "" << -1 << ""
                                          << false << same;
    QTest::newRow("0xA1 CN") << addressed(0xA1) << "Set" << "CN" << false << "设置失败！" << "" << -1 << "" << false << same;
}

void TestWriteAnswers::dtuAnswers()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, operation);
    QFETCH(QString, language);
    QFETCH(bool, autoStep);
    QFETCH(QString, question);
    QFETCH(int, box);
    QFETCH(bool, confirmed);
    QFETCH(QString, id);
    Tool tool(language, false, operation);
    tool.form.setChecked("CheckBox6", autoStep);
    tool.session.PageWriteAwaited = operation == QLatin1String("Set"); // as a page write leaves it
    // The spy is attached before dispatching so the single emission is caught. Its first argument
    // is the confirmed flag.
    QSignalSpy answered(&tool.dispatcher, &ReplyDispatcher::writeAnswered);

    tool.dispatcher.DispatchReply(reply);

    // `QTEST` reads the expected value from the "status" column without fetching it.
    QTEST(tool.presenter.status(2), "status");
    QCOMPARE(tool.presenter.questions, question.isEmpty() ? QStringList() : QStringList{question});
    QCOMPARE(tool.presenter.messages.size(), box < 0 ? 0 : 1);
    if (box >= 0) {
        QCOMPARE(int(tool.presenter.messages.first().first), box);
        QTEST(tool.presenter.lastMessage(), "boxText");
    }
    QCOMPARE(tool.enabled(RestartButtons), confirmed ? RestartButtons : QStringList());
    QCOMPARE(tool.form.enabled("SpeedButton17"), false); // the position page's restart never
    QCOMPARE(tool.enabled(SmsModemButtons), QStringList());
    QCOMPARE(answered.size(), 1);
    // The signal's flag is true for 0x92 and 0xA0 and false for 0x93 and 0xA1 in every row here.
    QCOMPARE(answered.first().first().toBool(), confirmed);
    QCOMPARE(tool.form.text("Edit1"), id);
    // One log line naming the old and new IDs appears only when Edit1 actually changed.
    QCOMPARE(tool.presenter.logLines,
             id == "05597955001" ? QStringList() : QStringList{"设备ID由已由05597955001变为05597955002"});
}

void TestWriteAnswers::restartQuestion_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("yes");
    QTest::newRow("0x92 Yes") << direct(0x92) << true;
    QTest::newRow("0x92 No") << direct(0x92) << false;
    QTest::newRow("0xA0 Yes") << addressed(0xA0) << true;
    QTest::newRow("0xA0 No") << addressed(0xA0) << false;
}

// Yes asks for the restart; No leaves it. The batch step comes before the question.
void TestWriteAnswers::restartQuestion()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, yes);
    Tool tool(QStringLiteral("EN"), false, QStringLiteral("Set"));
    // Queues the answer the single restart question will get.
    tool.presenter.answers.enqueue(yes);
    QSignalSpy restart(&tool.dispatcher, &ReplyDispatcher::restartRequested);
    // On the DTU path the SMS modem restart must stay silent whatever the answer.
    QSignalSpy modemRestart(&tool.dispatcher, &ReplyDispatcher::smsModemRestartRequested);
    tool.dispatcher.DispatchReply(reply);
    QCOMPARE(tool.presenter.questions.size(), 1);
    QCOMPARE(restart.size(), yes ? 1 : 0);
    QCOMPARE(modemRestart.size(), 0);
}

// The logLine column is the first log line, and `modemWorking` is `ModemWorking` afterwards.
// `enables` says whether the SMS modem buttons turn on, and `restarts` counts
// `smsModemRestartRequested` emissions.
void TestWriteAnswers::smsModemAnswers_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<bool>("modemWorking");
    QTest::addColumn<bool>("enables");
    QTest::addColumn<int>("restarts");

    const int info = int(Presenter::Box::Information);
    const int warn = int(Presenter::Box::Warning);
    // 0x92 clears `ModemWorking`, enables the SMS modem buttons and requests exactly one restart,
    // with no box.
    QTest::newRow("0x92 EN") << direct(0x92) << "EN" << "Set Successfully!" << "Set Successfully!" << -1 << "" << false
                             << true << 1;
    QTest::newRow("0x92 CN") << direct(0x92) << "CN" << "参数设置成功！" << "参数设置成功！" << -1 << "" << false << true << 1;
    QTest::newRow("0x93 EN") << direct(0x93) << "EN" << "Set Failed!" << "Set Failed!" << warn << "Set parameters Failed!"
                             << true << false << 0;
    QTest::newRow("0x93 CN") << direct(0x93) << "CN" << "设置失败！" << "参数设置失败！" << warn << "参数设置失败！" << true
                             << false << 0;
    QTest::newRow("0x9B EN") << direct(0x9B) << "EN" << "Set parameters and Restar successfully!"
                             << "Set parameters and Restar successfully!" << info
                             << "Set parameters and Restar successfully!" << true << false << 0;
    // The Chinese status and log texts differ (以及 against 及), so both are compared exactly.
    QTest::newRow("0x9B CN") << direct(0x9B) << "CN" << "参数设置以及重启成功！" << "参数设置及重启成功！" << info
                             << "参数设置及重启成功！" << true << false << 0;
}

// An SMS modem's 0x92 asks nothing: it marks the modem as configuring and restarts
// at once; 0x9B marks it working again.
void TestWriteAnswers::smsModemAnswers()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, language);
    QFETCH(int, box);
    QFETCH(bool, enables);
    Tool tool(language, true, QStringLiteral("Set"));
    // `ModemWorking` starts true except in rows tagged "0x9B", where it starts false. That way
    // 0x92 visibly clears it, 0x93 leaves it and 0x9B visibly sets it. Renaming a row changes this
    // start state.
    tool.session.ModemWorking = !QByteArray(QTest::currentDataTag()).startsWith("0x9B");
    // Ticked so that the single log line shows an SMS modem never steps the ID, even with the box
    // on.
    tool.form.setChecked("CheckBox6", true);
    QSignalSpy restart(&tool.dispatcher, &ReplyDispatcher::smsModemRestartRequested);

    tool.dispatcher.DispatchReply(reply);

    QTEST(tool.presenter.status(2), "status");
    QTEST(tool.presenter.logLines.value(0), "logLine");
    QCOMPARE(tool.presenter.logLines.size(), 1); // no ID step for an SMS modem
    QCOMPARE(tool.presenter.messages.size(), box < 0 ? 0 : 1);
    if (box >= 0) {
        QCOMPARE(int(tool.presenter.messages.first().first), box);
        QTEST(tool.presenter.lastMessage(), "boxText");
    }
    QVERIFY(tool.presenter.questions.isEmpty());
    QTEST(tool.session.ModemWorking, "modemWorking");
    QCOMPARE(tool.enabled(SmsModemButtons), enables ? SmsModemButtons : QStringList());
    QCOMPARE(tool.enabled(RestartButtons), QStringList());
    QTEST(int(restart.size()), "restarts");
}

void TestWriteAnswers::smsSendingReplyIsNoWriteAnswer()
{
    // With "SMS" as the current operation, a 0x92 is the reply to sending a message, not a write
    // answer: no signal, no question and no enabling.
    Tool tool(QStringLiteral("EN"), false, QStringLiteral("SMS"));
    QSignalSpy answered(&tool.dispatcher, &ReplyDispatcher::writeAnswered);
    tool.dispatcher.DispatchReply(direct(0x92));
    QCOMPARE(answered.size(), 0);
    QVERIFY(tool.presenter.questions.isEmpty());
    QCOMPARE(tool.enabled(RestartButtons), QStringList());
}

// While the restart question is open, a reply that arrives waits and is handled in
// order once the question is answered: it never runs inside the question.
void TestWriteAnswers::repliesWaitWhileTheQuestionIsOpen()
{
    QuestionRig rig;
    NestingPresenter &presenter = rig.presenter;
    ReplyDispatcher &dispatcher = rig.dispatcher;
    QSignalSpy answered(&dispatcher, &ReplyDispatcher::writeAnswered);
    // Counts questions so that only the first one injects replies. The second question, raised by
    // the held 0x92, does not recurse.
    int nested = 0;
    qsizetype answeredInsideFirstQuestion = -1;
    presenter.duringQuestion = [&] {
        if (nested++ == 0) {
            dispatcher.DispatchReply(direct(0x93));
            dispatcher.DispatchReply(direct(0x92));
            // A value of 1 here shows the outer 0x92's `writeAnswered` is emitted before its
            // question, and that both nested replies were held rather than handled.
            answeredInsideFirstQuestion = answered.size();
        }
    };

    dispatcher.DispatchReply(direct(0x92));

    QCOMPARE(answeredInsideFirstQuestion, 1);
    // Both entries read "Set Successfully!". The second question belongs to the held 0x92, which
    // ran after the held 0x93 had shown "Set Failed!" and then replaced it.
    QCOMPARE(presenter.statusDuringQuestion, QStringList({"Set Successfully!", "Set Successfully!"}));
    // The order true, false, true is the outer 0x92, then the held 0x93 and the held 0x92 in
    // arrival order. Only the two 0x92 replies ask, and only the 0x93 raises a box.
    QCOMPARE(answered.size(), 3);
    QCOMPARE(answered.at(0).first().toBool(), true);
    QCOMPARE(answered.at(1).first().toBool(), false);
    QCOMPARE(answered.at(2).first().toBool(), true);
    QCOMPARE(presenter.questions.size(), 2);
    QCOMPARE(presenter.messages.size(), 1);
    QCOMPARE(presenter.lastMessage(), QStringLiteral("Set parameters Failed!"));
}

// A device that streams while the question is open: the replies that wait are
// bounded in number and in bytes, the overflow is dropped with one log line, and
// those kept are handled in order once the question is answered.
void TestWriteAnswers::heldRepliesAreBounded_data()
{
    QTest::addColumn<int>("replySize");
    QTest::addColumn<int>("kept"); // 0x93 answers kept of 40
    // The rows need `kept` below 40, or nothing overflows and the single drop line the test
    // expects never appears.
    QTest::newRow("small replies: bounded in number") << 5 << ReplyDispatcher::MaxHeldReplies;
    // `MaxHeldBytes` shifted right by 20 is the limit in MiB, which is how many 1 MiB replies fit.
    QTest::newRow("1 MiB replies: bounded in bytes") << (1 << 20) << int(ReplyDispatcher::MaxHeldBytes >> 20);
}

void TestWriteAnswers::heldRepliesAreBounded()
{
    QFETCH(int, replySize);
    QFETCH(int, kept);
    QuestionRig rig;
    NestingPresenter &presenter = rig.presenter;
    ReplyDispatcher &dispatcher = rig.dispatcher;
    QSignalSpy answered(&dispatcher, &ReplyDispatcher::writeAnswered);
    // 0x93 padded to the size: 7B 93 len(2) padding 7C.
    const int pad = replySize - 5;
    const QByteArray refused = QByteArray("\x7B\x93", 2) + char(pad >> 8 & 0xFF) + char(pad & 0xFF)
                               + QByteArray(pad, 'x') + QByteArray("\x7C", 1);
    int heldMost = 0;
    // Only the outer 0x92 asks a question. The refused 0x93 replies raise no question, so this
    // hook runs once and sends all 40 while held.
    presenter.duringQuestion = [&] {
        for (int i = 0; i < 40; ++i) {
            dispatcher.DispatchReply(refused);
            // Records the peak held count. It must reach exactly the limit and no further.
            heldMost = qMax(heldMost, dispatcher.heldCount());
        }
    };

    dispatcher.DispatchReply(direct(0x92));

    QCOMPARE(heldMost, kept);
    QCOMPARE(presenter.logLines.count("Too many replies while the question is open: later replies are dropped"), 1);
    // The outer answer plus one false answer for each kept 0x93. The dropped ones never emit, and
    // the queue is empty afterwards.
    QCOMPARE(answered.size(), 1 + kept);
    QCOMPARE(dispatcher.heldCount(), 0);
}

// 0x9B reopens the port with the serial settings the SMS page wrote; without a
// confirmed write before it the port keeps its settings.
void TestWriteAnswers::smsModemRestartReopensThePort()
{
    // A real pseudo-terminal lets `PortSetLogic` actually open and reopen a port. `PortPaths` maps
    // COM1 to it.
    PtyPair pty;
    QVERIFY(pty.isValid());
    Session session;
    MemoryForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    session.UiLanguage = QStringLiteral("EN");
    session.FirstCom = 1;
    session.PortPaths = {{1, pty.path()}};
    CreateMainWindow(ctx);
    SerialLink link(presenter);
    MemoryForm dialog;
    PortSetLogic port(ctx, link, dialog);
    // The dialog's lists are filled before opening, so its combo indices exist. Index 9 is the
    // 115200 that the first 0x9B must leave unchanged.
    port.fillLists();
    QVERIFY(port.open());
    ReplyDispatcher dispatcher(ctx);
    // Gives the dispatcher the port logic it reopens on 0x9B. Without it there is no port to
    // reopen.
    dispatcher.setPortDialog(&port);
    session.SmsModemMode = 1;
    session.CurrentOperation = QStringLiteral("Set");

    dispatcher.DispatchReply(direct(0x9B));
    QCOMPARE(dialog.index("ComboBox2"), 9); // nothing pending: 115200 stays
    QVERIFY(link.isOpen());

    form.setIndex("ComboBox_8", 5);  // 9600
    form.setIndex("ComboBox_9", 2);  // 7 data bits
    form.setIndex("ComboBox_10", 2); // 2 stop bits
    form.setIndex("ComboBox_11", 2); // EVEN
    // A confirmed SMS modem write with these SMS-page settings makes them the pending ones.
    // Switching to Restar before 0x9B then applies them.
    dispatcher.DispatchReply(direct(0x92));
    session.CurrentOperation = QStringLiteral("Restar");
    dispatcher.DispatchReply(direct(0x9B));

    // The SMS-page combos map onto the dialog's: `ComboBox_8` to `ComboBox2`, `_9` to `ComboBox4`,
    // `_10` to `ComboBox6` and `_11` to `ComboBox3`.
    QCOMPARE(dialog.index("ComboBox2"), 5);
    QCOMPARE(dialog.index("ComboBox4"), 2);
    QCOMPARE(dialog.index("ComboBox6"), 2);
    QCOMPARE(dialog.index("ComboBox3"), 2);
    QVERIFY(link.isOpen());
    QVERIFY(port.portOpen());
    QVERIFY(session.ModemWorking);
    // Panel 1 lists port, baud, parity, data bits and stop bits, so 9600, EVEN, 7 and 2 show the
    // reopened settings took effect.
    QCOMPARE(presenter.status(1), QStringLiteral("COM1,9600,EVEN,7,2"));
}

QTEST_GUILESS_MAIN(TestWriteAnswers)
#include "test_write_answers.moc"
