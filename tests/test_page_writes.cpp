// Page writes: every Set button on every path with the frame and progress text it
// produces, the checks and block refusals that stop a write before anything goes
// out, the password on the network path, the SMS-Modem buttons, the two group
// reads and the batch-ID arrows.
#include "app/main_window_setup.h"
#include "app/page_writes.h"
#include "links/serial_link.h"
#include "pages/parameter_decoder.h"
#include "pages/page_controls.h"
#include "pages/parameter_encoder.h"
#include "pages/parameter_write_table.h"
#include "protocol/comm_fun.h"
#include "protocol/frames.h"
#include "pty_pair.h"
#include "recording_presenter.h"
#include "sim_process.h"
#include <QProcess>
#include <QTest>

// Registers std::optional<QString> with Qt's meta-type system so a test data column can hold it.
// In password_data, an empty optional stands for a cancelled password dialog.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// Hex text of the parameter block the simulator prints. It is read once in initTestCase and
// applied by every Tool::fill().
QByteArray FactoryBlockHex;

// The main window as far as a write goes; frames sent on each path are recorded.
struct Tool {
    // Members are built in declaration order. ctx refers to session, form and presenter, and
    // writes refers to ctx and link, so moving a member above what it refers to would hand it an
    // object not yet constructed.
    Session session;
    MemoryForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    SerialLink link{presenter};
    PageWrites writes{ctx, link};
    QList<QByteArray> sent; // "com:", "network:" or "wifi:" and the frame as hex

    // configPath picks the write path ("Com", "Network", "WiFi" or any other text), and language
    // picks the message and progress texts. TargetId is fixed so that address() and the expected
    // frames agree.
    explicit Tool(const QString &configPath = QStringLiteral("Com"), const QString &language = QStringLiteral("EN"),
                  const QString &serialPath = QString())
    {
        session.UiLanguage = language;
        session.ConfigPath = configPath;
        session.TargetId = QStringLiteral("05597955001");
        CreateMainWindow(ctx);
        // The Network and WiFi sends are replaced by recorders that always report success. Frames
        // on those paths never leave the process; they land in sent as hex, with their path
        // prefix.
        writes.setNetworkSend([this](const QByteArray &f) { sent << "network:" + TCommFun::BytesToHex(f); return true; });
        writes.setWiFiSend([this](const QByteArray &f) { sent << "wifi:" + TCommFun::BytesToHex(f); return true; });
        // Only when a pty path is given is serial port 1 bound to it and opened. Without one, a
        // "Com" write has no port to go out on, which chineseProgressTexts relies on.
        if (!serialPath.isEmpty()) {
            link.binding().setConfigured({{1, serialPath}});
            link.open(1, 9);
        }
    }

    // Every page filled as a read of the simulated device fills it; what a full
    // read leaves empty (the IO alarm type, the position page, the SMS groups) as
    // the user would fill it.
    void fill()
    {
        // The simulator's block fills the pages as a device read would; the following lines set
        // what that block leaves empty.
        ApplyParameterBlock(FactoryBlockHex, form);
        form.setIndex("ComboBox26", 0);
        form.setText("Edit53", "60");
        form.setIndex("ComboBox14", 0);
        form.setIndex("ComboBox16", 1);
        // ComboBox17 to ComboBox24 are the IO alarm type combos, from Input1 low to Output2 high.
        // Edit70 to Edit77 are their messages.
        for (int n = 17; n <= 24; ++n)
            form.setIndex(QStringLiteral("ComboBox%1").arg(n), 1);
        for (int n = 70; n <= 77; ++n)
            form.setText(QStringLiteral("Edit%1").arg(n), QStringLiteral("alarm %1").arg(n));
        // The simulated device leaves the third MQTT groups and the HTTP header unset.
        form.setText("Memo6", "dtu/sub3");
        form.setText("Memo8", "dtu/pub3");
        form.setText("Edit104", "X-Device: dtu");
    }

    // Only targetId is set; every other field keeps its default. The expected network frames are
    // built with this same address.
    DeviceAddress address() const
    {
        DeviceAddress a;
        a.targetId = session.TargetId.toLatin1();
        return a;
    }
};

// What the port wrote, once it has gone out (the serial write completes in the event loop).
QByteArray wireHex(PtyPair &pty)
{
    // Polls the pty every 10 ms, at most 50 times, which is about half a second. Empty reads are
    // skipped until bytes arrive, and the first empty read after that ends the wait, so a frame
    // that arrives in pieces is joined. With nothing written, it returns empty after all the
    // rounds.
    QByteArray bytes;
    for (int i = 0; i < 50; ++i) {
        QTest::qWait(10);
        const QByteArray more = pty.readAvailable();
        if (more.isEmpty() && !bytes.isEmpty())
            break;
        bytes += more;
    }
    return TCommFun::BytesToHex(bytes);
}

QByteArray simBlockHex()
{
    // Runs the simulator with --print-items. Its output is kept with spaces and newlines removed,
    // leaving one run of hex. A run longer than 10 s gives an empty result, which initTestCase
    // refuses.
    QProcess p;
    p.start(SimProcess::Program(QStringLiteral("dtu-sim")), {QStringLiteral("--print-items")});
    if (!p.waitForFinished(10000))
        return {};
    return p.readAllStandardOutput().replace(' ', "").replace('\n', "");
}
} // namespace

class TestPageWrites : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void table_data();
    void table();
    void eachButtonOnEachPath_data();
    void eachButtonOnEachPath();
    void chineseProgressTexts_data();
    void chineseProgressTexts();
    void checksStopTheWrite_data();
    void checksStopTheWrite();
    void refusalNamesTheField();
    void password_data();
    void password();
    void unknownPathSendsNothing();
    void smsModemButtonsUseTheSerialLink();
    void groupReads_data();
    void groupReads();
    void batchId_data();
    void batchId();
};

void TestPageWrites::initTestCase()
{
    // An empty program path means the simulator's directory is not configured, so no case could
    // get the block.
    QVERIFY2(!SimProcess::Program("dtu-sim").isEmpty(), "DTU_BIN_DIR is not set");
    // The block is fetched once for all cases. An empty result fails here, before any case depends
    // on it.
    FactoryBlockHex = simBlockHex();
    QVERIFY(!FactoryBlockHex.isEmpty());
}

void TestPageWrites::table_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("pageSelector");
    QTest::addColumn<QString>("validator");
    QTest::addColumn<int>("paths");

    // The paths are bit flags, so a row's set of paths is their bitwise OR.
    const int all = PageWriteRow::Com | PageWriteRow::Network | PageWriteRow::WiFi;
    const int noWiFi = PageWriteRow::Com | PageWriteRow::Network;
    const int write = PageWriteRow::PageWrite;
    // pageSelector 99 on SpeedButton5 is the set-all write, which runs three checks in order. The
    // SMS-Modem and group-read rows run no check, and SpeedButton22 has none either.
    struct R { const char *button; int kind; int ps; const char *validator; int paths; };
    const R rows[] = {
        {"SpeedButton4", write, 1, "ValidateLocalPage", all},
        {"SpeedButton6", write, 2, "ValidateApnServerPage", all},
        {"SpeedButton7", write, 3, "ValidateSerialPage", all},
        {"SpeedButton16", write, 4, "ValidateGpsPage", noWiFi},
        {"SpeedButton18", write, 5, "ValidateSourceNumberOutput", noWiFi},
        {"SpeedButton19", write, 6, "ValidateIoAlarmMessages", noWiFi},
        {"SpeedButton22", write, 7, "", noWiFi},
        {"SpeedButton25", write, 8, "ValidateMqttServer", all},
        {"SpeedButton26", write, 9, "ValidateMqttSubscription(1)", all},
        {"SpeedButton27", write, 10, "ValidateMqttPublication(1)", all},
        {"SpeedButton28", write, 11, "ValidateMqttWill", all},
        {"SpeedButton31", write, 12, "ValidateMqttWillTopic", all},
        {"SpeedButton32", write, 13, "ValidateMqttWillContent", all},
        {"SpeedButton29", write, 14, "ValidateHttpServer", all},
        {"SpeedButton30", write, 15, "ValidateHttpOther", all},
        {"SpeedButton33", write, 16, "ValidateMqttSubscription(2)", all},
        {"SpeedButton34", write, 17, "ValidateMqttSubscription(3)", all},
        {"SpeedButton35", write, 18, "ValidateMqttPublication(2)", all},
        {"SpeedButton36", write, 19, "ValidateMqttPublication(3)", all},
        {"SpeedButton5", write, 99, "ValidateLocalPage, ValidateApnServerPage, ValidateSerialPage", all},
        {"SpeedButton11", PageWriteRow::SmsModemWrite, 1, "", PageWriteRow::Com},
        {"SpeedButton14", PageWriteRow::SmsModemWrite, 2, "", PageWriteRow::Com},
        {"SpeedButton15", PageWriteRow::SmsModemWrite, 3, "", PageWriteRow::Com},
        {"SpeedButton20", PageWriteRow::GroupRead, 5, "", noWiFi},
        {"SpeedButton21", PageWriteRow::GroupRead, 6, "", noWiFi},
    };
    for (const R &r : rows)
        QTest::newRow(r.button) << r.button << r.kind << r.ps << r.validator << r.paths;
}

// The button table as the window's designer laid it out, and nothing beyond it.
void TestPageWrites::table()
{
    QFETCH(QString, button);
    // Row gives a pointer into the table, or null for an unknown name.
    const PageWriteRow *row = PageWrites::Row(button);
    QVERIFY(row);
    QTEST(int(row->kind), "kind");
    QTEST(row->pageSelector, "pageSelector");
    QTEST(QString::fromLatin1(row->validator), "validator");
    // A check function is present exactly when the row names one.
    QCOMPARE(row->check != nullptr, !QString::fromLatin1(row->validator).isEmpty());
    QTEST(row->paths, "paths");
    // The table holds these 25 buttons and no others.
    QCOMPARE(PageWrites::ButtonNames().size(), 25);
}

void TestPageWrites::eachButtonOnEachPath_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("sends");
    QTest::addColumn<QString>("status");

    struct R { const char *button; const char *serial; const char *network; const char *wifi; };
    // The texts are compared character for character, double blanks included. Some buttons, such
    // as SpeedButton18 and SpeedButton19, show their serial text on the network path too.
    const R rows[] = {
        {"SpeedButton4", "Setting local parameters......", "Setting local parameters by network......",
         "Setting local parameters by WiFi......"},
        {"SpeedButton6", "Setting APN and server parameters......", "Setting APN and server parameters by network......",
         "Setting APN and server parameters by WiFi......"},
        {"SpeedButton7", "Setting COM parameters......", "Setting COM parameters by network......",
         "Setting COM parameters by WiFi......"},
        {"SpeedButton16", "Setting COM parameters......", "Setting COM parameters by network......", nullptr},
        {"SpeedButton18", "Setting Back up SMS control number and number output mode......",
         "Setting Back up SMS control number and number output mode......", nullptr},
        {"SpeedButton19", "Setting IO Alarm data and type......", "Setting IO Alarm data and type......", nullptr},
        {"SpeedButton22", "Setting Tamsu DTU parameters......", "Setting Tamsu DTU parameters by network......", nullptr},
        {"SpeedButton25", "Setting MQTT Server parameters......", "Setting MQTT Server parameters by network......",
         "Setting MQTT Server parameters by WiFi......"},
        {"SpeedButton26", "Setting MQTT Subscribe parameters......", "Setting MQTT Subscribe parameters by network......",
         "Setting MQTT Subscribe parameters by WiFi......"},
        {"SpeedButton27", "Setting MQTT Publish parameters......", "Setting MQTT Publish parameters by network......",
         "Setting MQTT Publish parameters by WiFi......"},
        {"SpeedButton28", "Setting MQTT Will parameters......", "Setting MQTT Will parameters by network......",
         "Setting MQTT Will parameters by WiFi......"},
        {"SpeedButton31", "Setting MQTT Will Topic parameters......", "Setting MQTT Will Topic parameters by network......",
         "Setting MQTT Will Topic parameters by WiFi......"},
        {"SpeedButton32", "Setting MQTT Will content parameters......",
         "Setting MQTT Will content parameters by network......", "Setting MQTT Will content parameters by WiFi......"},
        {"SpeedButton29", "Setting HTTP Server parameters......", "Setting  HTTP Server parameters by network......",
         "Setting  HTTP Server parameters by WiFi......"},
        {"SpeedButton30", "Setting HTTP Other parameters......", "Setting  HTTP Other parameters by network......",
         "Setting  HTTP Other parameters by WiFi......"},
        {"SpeedButton33", "Setting MQTT Subscribe parameters......", "Setting MQTT Subscribe parameters by network......",
         "Setting MQTT Subscribe parameters by WiFi......"},
        {"SpeedButton34", "Setting MQTT Subscribe parameters......", "Setting MQTT Subscribe parameters by network......",
         "Setting MQTT Subscribe parameters by WiFi......"},
        {"SpeedButton35", "Setting MQTT Publish parameters......", "Setting MQTT Publish parameters by network......",
         "Setting MQTT Publish parameters by WiFi......"},
        {"SpeedButton36", "Setting MQTT Publish parameters......", "Setting MQTT Publish parameters by network......",
         "Setting MQTT Publish parameters by WiFi......"},
        {"SpeedButton5", "Setting All parameters......", "Setting ALL parameters by network......",
         "Setting All parameters by WiFi......"},
    };
    for (const R &r : rows) {
        QTest::addRow("%s Com", r.button) << r.button << "Com" << true << r.serial;
        QTest::addRow("%s Network", r.button) << r.button << "Network" << true << r.network;
        // A null WiFi text means the button refuses WiFi. The row then expects no send and an
        // empty status.
        QTest::addRow("%s WiFi", r.button) << r.button << "WiFi" << (r.wifi != nullptr) << (r.wifi ? r.wifi : "");
    }
}

// With valid pages every button sends its page's block in the frame of the path
// (0x91 direct on "Com", 0x81 addressed on the others) and shows its progress text;
// a button without WiFi sends nothing there and leaves the status bar alone.
void TestPageWrites::eachButtonOnEachPath()
{
    QFETCH(QString, button);
    QFETCH(QString, path);
    QFETCH(bool, sends);
    // Every path gets a serial port on the pty, so a stray serial write on Network or WiFi would
    // be seen.
    PtyPair pty;
    QVERIFY(pty.isValid());
    Tool tool(path, QStringLiteral("EN"), pty.path());
    tool.fill();
    // Queued for the Network password dialog; on the other paths it is never taken.
    tool.presenter.passwords.enqueue(QStringLiteral("Vovivoro"));
    const int ps = PageWrites::Row(button)->pageSelector;
    // The expected block is built separately from the same filled form. If it is refused, the
    // failure text names the control.
    const BlockBuild build = BuildParameterBlock(ps, tool.form);
    QVERIFY2(build.ok(), qPrintable(build.refusal.control));

    // click returns whether a frame was sent. On a mismatch, the last message shown explains why.
    QVERIFY2(tool.writes.click(button) == sends, qPrintable(tool.presenter.lastMessage()));

    // CurrentOperation becomes "Set" even where WiFi sends nothing.
    QCOMPARE(tool.session.CurrentOperation, QStringLiteral("Set"));
    QTEST(tool.presenter.status(2), "status");
    QVERIFY2(tool.presenter.messages.isEmpty(), qPrintable(tool.presenter.lastMessage()));
    QByteArray wire;
    // A serial write completes only in the event loop, so "Com" waits through wireHex. On the
    // other paths a short wait is enough to show the port stayed silent.
    if (path == "Com") {
        wire = wireHex(pty);
    } else {
        QTest::qWait(20);
        wire = pty.readAvailable();
    }
    if (path == "Com") {
        // On "Com" the frame carries the serial write command, the page selector and the block,
        // with no device address. The recorders stay empty.
        QCOMPARE(wire, TCommFun::BytesToHex(BuildFrame("Com", Cmd::WriteSerial, ps, build.block)));
        QVERIFY(tool.sent.isEmpty());
        return;
    }
    QVERIFY(wire.isEmpty());
    if (!sends) {
        QVERIFY(tool.sent.isEmpty());
        return;
    }
    const QByteArray prefix = path == "Network" ? "network:" : "wifi:";
    // Network and WiFi send the same frame, built as for "Network" with the network write command
    // and the target address; only the recorded prefix differs.
    QCOMPARE(tool.sent, QList<QByteArray>{prefix + TCommFun::BytesToHex(BuildFrame("Network", Cmd::WriteNetwork, ps, build.block, tool.address()))});
    // Only the Network path asks for the password; WiFi sends without one.
    QCOMPARE(tool.presenter.prompts.size(), path == "Network" ? 1 : 0);
}

void TestPageWrites::chineseProgressTexts_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("status");
    QTest::newRow("local, serial") << "SpeedButton4" << "Com" << "正在设置本地参数......";
    QTest::newRow("serial page, WiFi") << "SpeedButton7" << "WiFi" << "正在通过WiFi设置串口参数参数......";
    QTest::newRow("timed light, network") << "SpeedButton22" << "Network" << "正在通过网络设置塔苏DTU参数......";
    // The IO alarm button shows its serial text on the network path in Chinese as well.
    QTest::newRow("IO alarm, network: the serial text") << "SpeedButton19" << "Network" << "正在设置IO报警数据类型与信息......";
    QTest::newRow("HTTP server, network") << "SpeedButton29" << "Network" << "正在通过网络设置HTTP的服务器等参数......";
    QTest::newRow("set-all, network") << "SpeedButton5" << "Network" << "正在通过网络设置所有参数......";
}

void TestPageWrites::chineseProgressTexts()
{
    QFETCH(QString, button);
    QFETCH(QString, path);
    // No pty is opened here, so "Com" records nothing, yet its progress text is still shown.
    Tool tool(path, QStringLiteral("CN"));
    tool.fill();
    tool.presenter.passwords.enqueue(QStringLiteral("Vovivoro"));
    tool.writes.click(button);
    QTEST(tool.presenter.status(2), "status");
    QCOMPARE(tool.sent.size(), path == "Com" ? 0 : 1); // no serial port here
    // The Network path asks for the password in Chinese too.
    if (path == "Network")
        QCOMPARE(tool.presenter.prompts, QStringList{"请输入密码："});
}

void TestPageWrites::checksStopTheWrite_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    QTest::newRow("local page: short ID") << "SpeedButton4" << "Edit1" << "123" << "GPRS ID must input 11 bytes!";
    QTest::newRow("APN page: empty APN") << "SpeedButton6" << "Edit16" << "" << "APN can not be null!";
    // Set-all runs the local, APN and serial checks in that order. An empty APN passes the local
    // check and stops at the APN one, while a bad ID stops at the first check.
    QTest::newRow("set-all: empty APN stops at the APN check") << "SpeedButton5" << "Edit16" << ""
                                                              << "APN can not be null!";
    QTest::newRow("set-all: bad ID stops at the local check") << "SpeedButton5" << "Edit1" << "123"
                                                             << "GPRS ID must input 11 bytes!";
}

// A failed check shows its one warning; nothing is built, asked or sent, and the
// progress text is not shown. CurrentOperation is "Set" all the same.
void TestPageWrites::checksStopTheWrite()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, value);
    // The same refusal is expected on all three paths.
    for (const QString path : {"Com", "Network", "WiFi"}) {
        Tool tool(path);
        tool.fill();
        tool.form.setText(field, value);
        tool.presenter.passwords.enqueue(QStringLiteral("Vovivoro"));
        // Preset to "Read", so the "Set" seen afterwards must have been written by this click,
        // even though the check stopped it.
        tool.session.CurrentOperation = QStringLiteral("Read");
        QVERIFY(!tool.writes.click(button));
        QCOMPARE(tool.session.CurrentOperation, QStringLiteral("Set"));
        QCOMPARE(tool.presenter.messages.size(), 1);
        QCOMPARE(tool.presenter.messages.first().first, Presenter::Box::Warning);
        QTEST(tool.presenter.lastMessage(), "message");
        // The failing step focuses the field that was broken.
        QCOMPARE(tool.form.focused(), field);
        QVERIFY(tool.sent.isEmpty());
        QVERIFY(tool.presenter.prompts.isEmpty());
        // No progress text appears, because it is shown only once a write goes ahead.
        QCOMPARE(tool.presenter.status(2), QString());
    }
}

// A value the block cannot carry (here on the timed-light page, which has no check)
// stops the write with a warning naming the field by its caption, focused.
void TestPageWrites::refusalNamesTheField()
{
    for (const QString language : {"EN", "CN"}) {
        Tool tool(QStringLiteral("Network"), language);
        tool.fill();
        tool.presenter.passwords.enqueue(QStringLiteral("Vovivoro"));
        // The switch-on time of the light record is a time picker; a pasted text is no time.
        const QString field = QStringLiteral("DateTimePicker1");
        // "25:99:00" is not a valid time, so the block builder refuses this control.
        tool.form.setText(field, QStringLiteral("25:99:00"));
        // Page selector 7 is SpeedButton22's page in the table. Building it directly yields the
        // refusal the click is expected to report.
        const BlockBuild build = BuildParameterBlock(7, tool.form);
        QVERIFY(!build.ok());
        const ControlRow *row = FindControl(build.refusal.control);
        QVERIFY(row);

        QVERIFY(!tool.writes.click("SpeedButton22"));

        QCOMPARE(tool.presenter.messages.size(), 1);
        QCOMPARE(tool.presenter.messages.first().first, Presenter::Box::Warning);
        // FieldCaption takes true for the English caption, so the caption follows the language of
        // the run.
        const QString caption = FieldCaption(*row, language == "EN");
        QVERIFY(!caption.isEmpty());
        // The message comes from RefusalMessage, given the refusal, the caption and the language,
        // and it must contain the caption.
        QCOMPARE(tool.presenter.lastMessage(), RefusalMessage(build.refusal, caption, language));
        QVERIFY2(tool.presenter.lastMessage().contains(caption), qPrintable(tool.presenter.lastMessage()));
        // Focus goes to the refused control.
        QCOMPARE(tool.form.focused(), build.refusal.control);
        QVERIFY(tool.sent.isEmpty());
        QVERIFY(tool.presenter.prompts.isEmpty()); // refused before the password is asked
        QCOMPARE(tool.presenter.status(2), QString());
    }
}

void TestPageWrites::password_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("language");
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<bool>("sends");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("prompt");

    const std::optional<QString> right = QStringLiteral("Vovivoro");
    // The local page asks with a capitalised caption, while the APN, SMS-number and IO alarm pages
    // use a lower-case one. The English prompt is the same for all of them.
    QTest::newRow("right") << "SpeedButton4" << "EN" << right << true << "Password" << "Please input password:";
    // The comparison is exact, so a change of case or a trailing blank does not send.
    QTest::newRow("other case") << "SpeedButton4" << "EN" << std::optional<QString>("vovivoro") << false << "Password"
                                << "Please input password:";
    QTest::newRow("trailing blank") << "SpeedButton4" << "EN" << std::optional<QString>("Vovivoro ") << false
                                    << "Password" << "Please input password:";
    // An empty optional is a cancelled dialog.
    QTest::newRow("cancelled") << "SpeedButton4" << "EN" << std::optional<QString>() << false << "Password"
                               << "Please input password:";
    QTest::newRow("APN page: lower-case caption") << "SpeedButton6" << "EN" << right << true << "password"
                                                  << "Please input password:";
    QTest::newRow("SMS numbers: lower-case caption") << "SpeedButton18" << "EN" << right << true << "password"
                                                     << "Please input password:";
    QTest::newRow("IO alarm: lower-case caption") << "SpeedButton19" << "EN" << right << true << "password"
                                                  << "Please input password:";
    QTest::newRow("Chinese") << "SpeedButton6" << "CN" << right << true << "密码" << "请输入密码：";
}

// Only the exact word sends; a wrong or cancelled password ends the write silently.
void TestPageWrites::password()
{
    QFETCH(QString, button);
    QFETCH(QString, language);
    QFETCH(std::optional<QString>, typed);
    QFETCH(bool, sends);
    Tool tool(QStringLiteral("Network"), language);
    tool.fill();
    // One answer is queued, because the Network path asks once per click.
    tool.presenter.passwords.enqueue(typed);

    QCOMPARE(tool.writes.click(button), sends);

    QCOMPARE(tool.sent.size(), sends ? 1 : 0);
    // value(0) gives an empty text when nothing was recorded. So these lines also prove the dialog
    // was shown in every row, cancelled ones included.
    QTEST(tool.presenter.passwordCaptions.value(0), "caption");
    QTEST(tool.presenter.prompts.value(0), "prompt");
    // A wrong or cancelled password shows no message box.
    QVERIFY(tool.presenter.messages.isEmpty());
    // The progress text appears only when the frame is sent, so a refused password leaves the
    // status bar empty.
    QCOMPARE(tool.presenter.status(2).isEmpty(), !sends);
}

void TestPageWrites::unknownPathSendsNothing()
{
    // "Modem" is none of the three paths. The click sends nothing and returns false, but
    // CurrentOperation is still set to "Set".
    Tool tool(QStringLiteral("Modem"));
    tool.fill();
    QVERIFY(!tool.writes.click("SpeedButton4"));
    QVERIFY(tool.sent.isEmpty());
    QCOMPARE(tool.session.CurrentOperation, QStringLiteral("Set"));
    // An unknown button name returns false.
    QVERIFY(!tool.writes.click("NoSuchButton"));
}

// The SMS-Modem page buttons send on the serial link whatever the path, run no
// check and leave the modem marked as not working.
void TestPageWrites::smsModemButtonsUseTheSerialLink()
{
    // Page selectors 1 to 3, matching the table rows for these buttons.
    const struct { const char *button; int ps; } rows[] = {{"SpeedButton11", 1}, {"SpeedButton14", 2}, {"SpeedButton15", 3}};
    for (const QString path : {"Com", "Network", "WiFi"})
        for (const auto &r : rows) {
            PtyPair pty;
            QVERIFY(pty.isValid());
            Tool tool(path, QStringLiteral("EN"), pty.path());
            tool.fill();
            tool.form.setText("Edit16", QString()); // the APN check would fail; none runs
            tool.form.setText("Edit1", "x");        // nor does the local page's
            // Preset to true, so the click can be seen clearing it.
            tool.session.ModemWorking = true;
            QVERIFY(tool.writes.click(r.button));
            QVERIFY(!tool.session.ModemWorking);
            QCOMPARE(tool.session.CurrentOperation, QStringLiteral("Set"));
            QCOMPARE(tool.presenter.status(2), QStringLiteral("Setting SMS Modem parameters......"));
            // The frame is always the serial write with the SMS-Modem block, even when the
            // configured path is Network or WiFi. No password is asked.
            QCOMPARE(wireHex(pty),
                     TCommFun::BytesToHex(BuildFrame("Com", Cmd::WriteSerial, r.ps, BuildSmsModemParameterBlock(r.ps, tool.form).block)));
            QVERIFY(tool.sent.isEmpty());
            QVERIFY(tool.presenter.prompts.isEmpty());
        }
}

void TestPageWrites::groupReads_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("frameHex");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("pagesCleared");

    // The network frame head is literal hex text; only its check byte is computed.
    const QByteArray head = "A881" + QByteArray("3035353937393535303031") + "30303030" + "8001";
    // SumCheckByte runs over the head's bytes. Its result is hex-encoded and placed right after
    // the head, before the id list.
    const QByteArray check1E = TCommFun::BytesToHex(QByteArray(1, TCommFun::SumCheckByte(TCommFun::HexToBytes(head))));
    const QByteArray smsIds = "83505152535455565758595A5B5C5D5E5F";
    const QByteArray ioIds = "606162636465666768696A6B6C6D6E6F";
    // On "Com" the id list sits inside the literal serial framing shown here, with no address and
    // no computed check byte.
    QTest::newRow("numbers, serial") << "SpeedButton20" << "Com" << "EN" << QByteArray("7B940011" + smsIds + "7C")
                                     << "Reading SMS backup control number parameters......" << false;
    QTest::newRow("IO alarm, serial, Chinese") << "SpeedButton21" << "Com" << "CN" << QByteArray("7B940010" + ioIds + "7C")
                                               << "正在读取IO报警数据类型等参数......" << false;
    // On the network path every DTU page is cleared, which pagesCleared marks.
    QTest::newRow("numbers, network") << "SpeedButton20" << "Network" << "EN" << QByteArray(head + check1E + smsIds)
                                      << "Reading SMS backup control number by network......" << true;
    QTest::newRow("IO alarm, network, Chinese: the serial text") << "SpeedButton21" << "Network" << "CN"
                                                                 << QByteArray(head + check1E + ioIds)
                                                                 << "正在读取IO报警数据类型等参数......" << true;
    // WiFi reads nothing: no frame, no status and no clearing.
    QTest::newRow("WiFi: nothing") << "SpeedButton20" << "WiFi" << "EN" << QByteArray() << QString() << false;
}

// A group read empties its group (on "Network" all DTU pages), asks no password and
// sends the grouped read; CurrentOperation becomes "Read" on every path.
void TestPageWrites::groupReads()
{
    QFETCH(QString, button);
    QFETCH(QString, path);
    QFETCH(QString, language);
    QFETCH(QByteArray, frameHex);
    QFETCH(bool, pagesCleared);
    PtyPair pty;
    QVERIFY(pty.isValid());
    Tool tool(path, language, pty.path());
    tool.fill();
    // Values are set in both groups, and Edit1 is kept, so the test can tell which fields a read
    // empties.
    tool.form.setText("Edit54", "13800000000");
    tool.form.setIndex("ComboBox16", 1);
    tool.form.setIndex("ComboBox17", 1);
    tool.form.setText("Edit70", "alarm");
    const QString id = tool.form.text("Edit1");

    // The click returns true exactly when a frame is expected.
    QCOMPARE(tool.writes.click(button), !frameHex.isEmpty());

    // "Read" is set on every path, WiFi included.
    QCOMPARE(tool.session.CurrentOperation, QStringLiteral("Read"));
    QTEST(tool.presenter.status(2), "status");
    QVERIFY(tool.presenter.prompts.isEmpty());
    // wireHex is drained on every path but compared only on "Com"; the other paths compare the
    // recorded frames.
    const QByteArray wire = wireHex(pty);
    if (path == "Com")
        QCOMPARE(wire, frameHex);
    else
        QCOMPARE(tool.sent, frameHex.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{"network:" + frameHex});
    if (frameHex.isEmpty()) {
        QCOMPARE(tool.form.text("Edit54"), QStringLiteral("13800000000"));
        return;
    }
    // Worked through for SpeedButton21 on "Com": numbers and pagesCleared are false. Edit54 and
    // ComboBox16 keep their values, Edit70 and ComboBox17 are emptied, and Edit1 keeps the saved
    // ID. On "Network" all of these are emptied.
    const bool numbers = button == "SpeedButton20";
    QCOMPARE(tool.form.text("Edit54").isEmpty(), numbers || pagesCleared);
    // Index -1 means nothing is chosen after clearing.
    QCOMPARE(tool.form.index("ComboBox16") == -1, numbers || pagesCleared);
    QCOMPARE(tool.form.text("Edit70").isEmpty(), !numbers || pagesCleared);
    QCOMPARE(tool.form.index("ComboBox17") == -1, !numbers || pagesCleared);
    QCOMPARE(tool.form.text("Edit1").isEmpty(), pagesCleared);
    if (!pagesCleared)
        QCOMPARE(tool.form.text("Edit1"), id);
}

void TestPageWrites::batchId_data()
{
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("logged"); // "" = no line
    QTest::addColumn<bool>("error");

    const QString up = "SpinButton1Up";
    const QString down = "SpinButton1Down";
    // The ID is read as a number, moved by one and written back zero-padded to eleven digits. For
    // example, 123 going up becomes 00000000124, and the log quotes the old text as it was.
    QTest::newRow("up from 123") << up << "123" << "00000000124" << "设备ID由已由123变为00000000124" << false;
    // An empty ID counts as zero going up, and the log shows it padded.
    QTest::newRow("up from empty") << up << "" << "00000000001" << "设备ID由已由00000000000变为00000000001" << false;
    // Past eleven nines only the last eleven digits are kept. 99999999999 + 1 = 100000000000,
    // which is written as 00000000000.
    QTest::newRow("up from eleven nines wraps") << up << "99999999999" << "00000000000"
                                                << "设备ID由已由99999999999变为00000000000" << false;
    QTest::newRow("up carries") << up << "05597955009" << "05597955010" << "设备ID由已由05597955009变为05597955010" << false;
    // The same rule on a 19-digit value: 9223372036854775807 + 1 = 9223372036854775808, whose last
    // eleven digits are 36854775808.
    QTest::newRow("up from the largest 64-bit number") << up << "9223372036854775807" << "36854775808"
                                                       << "设备ID由已由9223372036854775807变为36854775808" << false;
    QTest::newRow("down from 1") << down << "00000000001" << "00000000000" << "设备ID由已由00000000001变为00000000000" << false;
    // At zero, going down changes nothing and logs nothing, and the click returns false. A short
    // "0" is left as it is.
    QTest::newRow("down from zero does nothing") << down << "00000000000" << "00000000000" << "" << false;
    QTest::newRow("down from a short zero does nothing") << down << "0" << "0" << "" << false;
    QTest::newRow("down from empty") << down << "" << "00000000000" << "设备ID由已由00000000001变为00000000000" << false;
    // 100 going down gives 99, padded to 00000000099.
    QTest::newRow("down from 100") << down << "100" << "00000000099" << "设备ID由已由100变为00000000099" << false;
    // Letters, a minus sign, a leading blank, or a 20-digit value beyond the 64-bit range are all
    // refused with the conversion error. The text is left unchanged.
    QTest::newRow("up from a pasted word") << up << "12ab" << "12ab" << "" << true;
    QTest::newRow("down from a pasted sign") << down << "-5" << "-5" << "" << true;
    QTest::newRow("up from a blank") << up << " 12" << " 12" << "" << true;
    QTest::newRow("up from a number too large") << up << "99999999999999999999" << "99999999999999999999" << "" << true;
}

// The log line is the same Chinese line in both languages; a text that is not a
// number shows the conversion error and changes nothing.
void TestPageWrites::batchId()
{
    QFETCH(QString, arrow);
    QFETCH(QString, before);
    QFETCH(QString, logged);
    QFETCH(bool, error);
    // Each row runs in English and in Chinese with the same expectations.
    for (const QString language : {"EN", "CN"}) {
        Tool tool(QStringLiteral("Com"), language);
        tool.form.setText("Edit1", before);
        // The click returns true exactly when a line is logged.
        QCOMPARE(tool.writes.click(arrow), !logged.isEmpty());
        QTEST(tool.form.text("Edit1"), "after");
        QCOMPARE(tool.presenter.logLines, logged.isEmpty() ? QStringList() : QStringList{logged});
        QCOMPARE(tool.presenter.messages.size(), error ? 1 : 0);
        if (error) {
            // The conversion error appears in an Error box and quotes the text as it was.
            QCOMPARE(tool.presenter.messages.first().first, Presenter::Box::Error);
            QCOMPARE(tool.presenter.lastMessage(), QStringLiteral("'%1' is not a valid integer value").arg(before));
        }
        // The arrows only edit the ID; they never send.
        QVERIFY(tool.sent.isEmpty());
    }
}

// Runs every slot under a QCoreApplication. The .moc include supplies the meta-object code for the
// class declared in this file.
QTEST_GUILESS_MAIN(TestPageWrites)
#include "test_page_writes.moc"
