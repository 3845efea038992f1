// Restart, SMS-modem restart, factory restore and mode switch: the frame each path
// sends, the progress text in both languages, the password box (right, wrong,
// cancelled), CurrentOperation; the 0x99 answer; the mode switch dialog's logic.
#include "app/change_mode_logic.h"
#include "app/device_operations.h"
#include "app/reply_dispatcher.h"
#include "links/serial_link.h"
#include "protocol/comm_fun.h"
#include "pty_pair.h"
#include "recording_presenter.h"
#include <QSignalSpy>
#include <QTest>

namespace {
// Every addressed frame carries this ID and area. The constructor also marks the area as valid.
const QString TargetId = QStringLiteral("12345678901");
const QString TargetZone = QStringLiteral("0571");

// The main window as far as these operations go: the serial port on a pseudo-
// terminal, the two network sends recorded.
struct Tool {
    // The pseudo-terminal is declared first, so it is destroyed last, after the link that has it
    // open.
    PtyPair pty;
    Session session;
    MemoryForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    SerialLink link{presenter};
    DeviceOperations ops{ctx, link};
    // These record every frame the network and WiFi callbacks received. The callbacks return true,
    // so those paths count as sent.
    QList<QByteArray> networkSent;
    QList<QByteArray> wifiSent;

    // path is the configured channel, one of "Com", "Network" or "WiFi", stored as ConfigPath. The
    // serial link is opened on the pseudo-terminal for every path, because mode switches and
    // SMS-modem restarts go over serial regardless.
    Tool(const QString &path, const QString &language)
    {
        session.ConfigPath = path;
        session.UiLanguage = language;
        session.TargetId = TargetId;
        session.TargetZone = TargetZone;
        session.TargetZoneValid = true;
        link.binding().setConfigured({{1, pty.path()}});
        // The result is not checked here. operationByPath checks link.isOpen() itself.
        link.open(1, 9);
        ops.setNetworkSend([this](const QByteArray &f) { networkSent << f; return true; });
        ops.setWiFiSend([this](const QByteArray &f) { wifiSent << f; return true; });
    }

    // What reached the device's end of the serial line.
    QByteArray serialSent()
    {
        QByteArray all;
        // Drains the device end for about 200 ms, 20 polls of 10 ms. Each call takes what it read,
        // so a second call sees only bytes sent after the first, which modeDialog relies on.
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(10);
            all += pty.readAvailable();
        }
        return all;
    }
};

// The addressed frame of code to the test's target: A8 81, ID, area, code, flag
// 01, then the low byte of the sum of all of that.
QByteArray addressed(quint8 code)
{
    // For code 0x9A the body is 2 + 11 + 4 + 1 + 1 = 19 bytes: the two leading bytes, the
    // 11-character ID, the 4-character area, the code and the flag.
    QByteArray body = QByteArray("\xA8\x81") + TargetId.toLatin1() + TargetZone.toLatin1() + char(code) + char(0x01);
    int sum = 0;
    for (const char c : body)
        sum += quint8(c);
    return body + char(sum & 0xFF);
}

QByteArray bytes(const char *hex) { return TCommFun::HexToBytes(QByteArray(hex)); }

using Password = std::optional<QString>;
// The right password. Wrong differs from it only in letter case, and nullopt stands for a
// cancelled password box.
const Password Right = QStringLiteral("Vovivoro");
const Password Wrong = QStringLiteral("vovivoro");
const Password Cancelled = std::nullopt;
} // namespace

// Lets Password be used as a QTest data column.
Q_DECLARE_METATYPE(Password)

class TestDeviceOperations : public QObject {
    Q_OBJECT
private slots:
    void operationByPath_data();
    void operationByPath();
    void factoryRestoreKeepsTheOperation_data();
    void factoryRestoreKeepsTheOperation();
    void failedSerialSendKeepsTheProgressText();
    void modeAnswer_data();
    void modeAnswer();
    void modeDialog_data();
    void modeDialog();
    void modeDialogWithoutChoiceWarns();
};

void TestDeviceOperations::operationByPath_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("language");
    QTest::addColumn<Password>("password");
    QTest::addColumn<QString>("channel");     // where the frame goes: serial, network, wifi or none
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("status");      // panel 2 afterwards
    QTest::addColumn<QString>("prompt");      // "" = no password box
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("operationAfter");

    // Over serial the restart and factory frames are fixed and carry no target address.
    const QByteArray restartCom = bytes("7B9A00007C");
    const QByteArray factoryCom = bytes("7B9500007C");
    // A restart over serial opens no password box, so the queued Cancelled answer is never used.
    QTest::newRow("restart Com EN") << "restart" << "Com" << "EN" << Cancelled << "serial" << restartCom
                                    << "Setting DTU restar......" << "" << "" << "Restar";
    QTest::newRow("restart Com CN") << "restart" << "Com" << "CN" << Cancelled << "serial" << restartCom
                                    << "正在设置DTU重启......" << "" << "" << "Restar";
    // Over the network a restart asks for a password. The prompt and caption differ from the
    // factory restore's: no colon, and a capital P in English.
    QTest::newRow("restart Network EN") << "restart" << "Network" << "EN" << Right << "network" << addressed(0x9A)
                                        << "Setting DTU restar by network......" << "Please input password"
                                        << "Password" << "Restar";
    QTest::newRow("restart Network CN") << "restart" << "Network" << "CN" << Right << "network" << addressed(0x9A)
                                        << "正在通过网络设置DTU重启......" << "请输入密码：" << "密码" << "Restar";
    // A wrong or cancelled password sends nothing and leaves panel 2 empty. CurrentOperation is
    // still set to "Restar".
    QTest::newRow("restart Network wrong") << "restart" << "Network" << "EN" << Wrong << "none" << QByteArray()
                                           << "" << "Please input password" << "Password" << "Restar";
    QTest::newRow("restart Network cancelled") << "restart" << "Network" << "CN" << Cancelled << "none" << QByteArray()
                                               << "" << "请输入密码：" << "密码" << "Restar";
    // Over WiFi a restart sends the addressed frame without asking for a password.
    QTest::newRow("restart WiFi EN") << "restart" << "WiFi" << "EN" << Cancelled << "wifi" << addressed(0x9A)
                                     << "Setting DTU restar by WiFi......" << "" << "" << "Restar";
    QTest::newRow("restart WiFi CN") << "restart" << "WiFi" << "CN" << Cancelled << "wifi" << addressed(0x9A)
                                     << "正在通过WiFi设置DTU重启......" << "" << "" << "Restar";

    // The SMS-modem restart always goes over serial with the same frame as a DTU restart over
    // serial, whatever the configured path.
    QTest::newRow("SMS modem restart Com EN") << "sms" << "Com" << "EN" << Cancelled << "serial" << restartCom
                                              << "Setting SMS Modem restar......" << "" << "" << "Restar";
    QTest::newRow("SMS modem restart Network CN") << "sms" << "Network" << "CN" << Cancelled << "serial" << restartCom
                                                  << "正在设置SMS Modem重启......" << "" << "" << "Restar";

    // A factory restore asks for a password on every path, serial included. CurrentOperation keeps
    // the "Read" set before it, as factoryRestoreKeepsTheOperation checks.
    QTest::newRow("factory Com EN") << "factory" << "Com" << "EN" << Right << "serial" << factoryCom
                                    << "Restoring factory parameters......" << "Please input password:" << "password"
                                    << "Read";
    QTest::newRow("factory Com CN") << "factory" << "Com" << "CN" << Right << "serial" << factoryCom
                                    << "正在恢复出厂参数......" << "请输入密码：" << "密码" << "Read";
    QTest::newRow("factory Com wrong") << "factory" << "Com" << "EN" << Wrong << "none" << QByteArray() << ""
                                       << "Please input password:" << "password" << "Read";
    QTest::newRow("factory Com cancelled") << "factory" << "Com" << "CN" << Cancelled << "none" << QByteArray() << ""
                                           << "请输入密码：" << "密码" << "Read";
    QTest::newRow("factory Network EN") << "factory" << "Network" << "EN" << Right << "network" << addressed(0x82)
                                        << "Restoring factory parameters by network......" << "Please input password:"
                                        << "password" << "Read";
    QTest::newRow("factory Network CN") << "factory" << "Network" << "CN" << Right << "network" << addressed(0x82)
                                        << "正在通过网络恢复出厂参数......" << "请输入密码：" << "密码" << "Read";
    QTest::newRow("factory Network wrong") << "factory" << "Network" << "EN" << Wrong << "none" << QByteArray() << ""
                                           << "Please input password:" << "password" << "Read";
    QTest::newRow("factory WiFi EN") << "factory" << "WiFi" << "EN" << Right << "wifi" << addressed(0x82)
                                     << "Restoring factory parameters by WiFi......" << "Please input password:"
                                     << "password" << "Read";
    QTest::newRow("factory WiFi cancelled") << "factory" << "WiFi" << "CN" << Cancelled << "none" << QByteArray() << ""
                                            << "请输入密码：" << "密码" << "Read";

    // A mode switch never asks for a password, always goes over serial, and leaves
    // CurrentOperation as "Set".
    QTest::newRow("mode config Com EN") << "config" << "Com" << "EN" << Cancelled << "serial" << bytes("7B990001007C")
                                        << "Changing mode......" << "" << "" << "Set";
    QTest::newRow("mode work Network CN") << "work" << "Network" << "CN" << Cancelled << "serial"
                                          << bytes("7B990001017C") << "正在转换模式......" << "" << "" << "Set";
    QTest::newRow("mode work WiFi EN") << "work" << "WiFi" << "EN" << Cancelled << "serial" << bytes("7B990001017C")
                                       << "Changing mode......" << "" << "" << "Set";
}

void TestDeviceOperations::operationByPath()
{
    QFETCH(QString, operation);
    QFETCH(QString, path);
    QFETCH(QString, language);
    QFETCH(Password, password);
    QFETCH(QString, channel);
    QFETCH(QByteArray, frame);
    QFETCH(QString, status);
    QFETCH(QString, prompt);
    QFETCH(QString, caption);
    QFETCH(QString, operationAfter);

    Tool tool(path, language);
    QVERIFY(tool.pty.isValid());
    QVERIFY(tool.link.isOpen());
    // Starting from "Read" shows which operations overwrite CurrentOperation and which keep it.
    tool.session.CurrentOperation = QStringLiteral("Read");
    // Queued in every row, even where no box appears. An unused answer is simply left in the
    // queue.
    tool.presenter.passwords.enqueue(password);

    bool sent = false;
    if (operation == QLatin1String("restart"))
        sent = tool.ops.restart();
    else if (operation == QLatin1String("sms"))
        sent = tool.ops.restartSmsModem();
    else if (operation == QLatin1String("factory"))
        sent = tool.ops.restoreFactory();
    else
        sent = tool.ops.switchMode(operation == QLatin1String("work"));

    // An operation reports success exactly when a frame went out on some channel.
    QCOMPARE(sent, channel != QLatin1String("none"));
    QCOMPARE(tool.serialSent(), channel == QLatin1String("serial") ? frame : QByteArray());
    QCOMPARE(tool.networkSent, channel == QLatin1String("network") ? QList<QByteArray>{frame} : QList<QByteArray>{});
    QCOMPARE(tool.wifiSent, channel == QLatin1String("wifi") ? QList<QByteArray>{frame} : QList<QByteArray>{});
    QCOMPARE(tool.presenter.status(2), status);
    QCOMPARE(tool.presenter.prompts, prompt.isEmpty() ? QStringList() : QStringList{prompt});
    QCOMPARE(tool.presenter.passwordCaptions, caption.isEmpty() ? QStringList() : QStringList{caption});
    QCOMPARE(tool.session.CurrentOperation, operationAfter);
    // A wrong or cancelled password ends the operation without any sign.
    QVERIFY(tool.presenter.messages.isEmpty());
}

// The confirmation of a factory restore is reported as for the operation before
// it; only where that would make it an SMS sending reply is it taken as a write.
void TestDeviceOperations::factoryRestoreKeepsTheOperation_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("Read") << "Read" << "Read";
    QTest::newRow("Search") << "Search" << "Search";
    QTest::newRow("Restar") << "Restar" << "Restar";
    QTest::newRow("Set") << "Set" << "Set";
    // With no operation before it, the restore is reported as a write ("Set").
    QTest::newRow("nothing yet") << "" << "Set";
    // "SMS" would make the confirmation an SMS sending reply, so it becomes "Set" as well.
    QTest::newRow("SMS") << "SMS" << "Set";
}

void TestDeviceOperations::factoryRestoreKeepsTheOperation()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    Tool tool(QStringLiteral("Com"), QStringLiteral("EN"));
    tool.session.CurrentOperation = before;
    tool.presenter.passwords.enqueue(Right);
    QVERIFY(tool.ops.restoreFactory());
    QCOMPARE(tool.session.CurrentOperation, after);

    // A wrong password leaves it as it was, whatever it was.
    tool.session.CurrentOperation = before;
    tool.presenter.passwords.enqueue(Wrong);
    // The wrong password is refused before CurrentOperation is touched.
    QVERIFY(!tool.ops.restoreFactory());
    QCOMPARE(tool.session.CurrentOperation, before);
}

void TestDeviceOperations::failedSerialSendKeepsTheProgressText()
{
    Tool tool(QStringLiteral("Com"), QStringLiteral("EN"));
    // With the link closed the serial send fails after the progress text is already shown. The
    // text stays, and no success box follows.
    tool.link.close();
    QVERIFY(!tool.ops.restart());
    QCOMPARE(tool.presenter.status(2), QStringLiteral("Setting DTU restar......"));
    QCOMPARE(tool.presenter.messages.size(), 1); // the serial library's message
    QVERIFY(tool.presenter.messages.first().first != Presenter::Box::Information);
}

void TestDeviceOperations::modeAnswer_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("box");
    // The mode column holds 0 for setting mode and 1 for work mode, matching the bool modeSwitched
    // carries.
    QTest::addColumn<int>("mode"); // -1: no answer reported

    QTest::newRow("setting EN") << bytes("7B9900007C") << "EN" << "Change into Setting mode successfully!"
                                << "Change into Setting mode successfully!" << 0;
    QTest::newRow("work EN") << bytes("7B9900017C") << "EN" << "Change into Work mode successfully!"
                             << "Change into work mode successfully!" << 1;
    QTest::newRow("setting CN") << bytes("7B9900007C") << "CN" << "转换至配置模式成功！" << "转换至配置模式成功！" << 0;
    QTest::newRow("work CN") << bytes("7B9900017C") << "CN" << "转换至工作模式成功！" << "转换至工作模式成功！" << 1;
    // Bytes before the frame are skipped, and the frame behind them is still reported.
    QTest::newRow("leading noise") << bytes("00117B9900017C") << "EN" << "Change into Work mode successfully!"
                                   << "Change into work mode successfully!" << 1;
    // Only the two known mode values are reported. Any other value gives neither status text nor
    // signal.
    QTest::newRow("other mode") << bytes("7B9900027C") << "EN" << "" << "" << -1;
    QTest::newRow("cut short") << bytes("7B9900") << "EN" << "" << "" << -1;
    // A four-byte frame in which the mode byte's place holds 7C is not read as a mode answer.
    QTest::newRow("mode byte is 7C") << bytes("7B99007C") << "EN" << "" << "" << -1;
}

void TestDeviceOperations::modeAnswer()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, language);
    QFETCH(QString, status);
    QFETCH(QString, box);
    QFETCH(int, mode);

    // A bare context with no link: the reply goes straight to DispatchReply. CurrentOperation is
    // "Set", which is what a mode switch leaves.
    Session session;
    session.UiLanguage = language;
    session.CurrentOperation = QStringLiteral("Set");
    MemoryForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    ReplyDispatcher dispatcher(ctx);
    QSignalSpy switched(&dispatcher, &ReplyDispatcher::modeSwitched);

    dispatcher.DispatchReply(reply);
    QCOMPARE(presenter.status(2), status);
    QCOMPARE(presenter.lastMessage(), box);
    // An unreported reply leaves no message and no signal. A reported one gives exactly one
    // Information box and one modeSwitched, true only for work mode.
    if (mode < 0) {
        QVERIFY(presenter.messages.isEmpty());
        QCOMPARE(switched.size(), 0);
    } else {
        QCOMPARE(presenter.messages.size(), 1);
        QCOMPARE(presenter.messages.first().first, Presenter::Box::Information);
        QCOMPARE(switched.size(), 1);
        QCOMPARE(switched.first().first().toBool(), mode == 1);
    }
}

void TestDeviceOperations::modeDialog_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("texts"); // caption, label, items, convert, cancel
    QTest::newRow("CN") << "CN"
                        << QStringList{"配置模式与工作模式切换", "切换至", "配置模式", "工作模式", "切换", "取消"};
    QTest::newRow("EN") << "EN"
                        << QStringList{"Setting mode and work mode Convert", "Change into:", "Setting mode",
                                       "Work mode", "Convert", "Cancel"};
}

void TestDeviceOperations::modeDialog()
{
    QFETCH(QString, language);
    QFETCH(QStringList, texts);
    Tool tool(QStringLiteral("Network"), language); // the switch goes over the serial link regardless
    MemoryForm dialog;
    ChangeModeLogic logic(tool.ctx, tool.ops, dialog);
    QSignalSpy closed(&logic, &ChangeModeLogic::closeDialog);
    // create() fills the dialog's caption, label, both combo items and both buttons in the
    // session's language.
    logic.create();

    QCOMPARE(logic.caption(), texts.at(0));
    QCOMPARE(dialog.text("Label1"), texts.at(1));
    QCOMPARE(dialog.items("ComboBox1"), (QStringList{texts.at(2), texts.at(3)}));
    // The first item, setting mode, starts selected, so the first convert sends the same frame as
    // switchMode(false).
    QCOMPARE(dialog.index("ComboBox1"), 0);
    QCOMPARE(dialog.text("Button1"), texts.at(4));
    QCOMPARE(dialog.text("Button2"), texts.at(5));

    QVERIFY(logic.convert());
    QCOMPARE(tool.serialSent(), bytes("7B990001007C"));
    // Choosing the second item, work mode, makes the next convert send the work-mode frame.
    dialog.setIndex("ComboBox1", 1);
    QVERIFY(logic.convert());
    QCOMPARE(tool.serialSent(), bytes("7B990001017C"));
    QCOMPARE(closed.size(), 0); // it stays open after a switch
    logic.cancel();
    QCOMPARE(closed.size(), 1);
    // Even with the Network path configured, nothing reached the network callback.
    QVERIFY(tool.networkSent.isEmpty());
}

void TestDeviceOperations::modeDialogWithoutChoiceWarns()
{
    // Each language gets a fresh Tool, so the message count and pseudo-terminal contents belong to
    // that run only.
    for (const QString &language : {QStringLiteral("CN"), QStringLiteral("EN")}) {
        Tool tool(QStringLiteral("Com"), language);
        MemoryForm dialog;
        ChangeModeLogic logic(tool.ctx, tool.ops, dialog);
        logic.create();
        // An index of -1 stands for no choice in the combo box.
        dialog.setIndex("ComboBox1", -1);
        tool.session.CurrentOperation = QStringLiteral("Read");
        QVERIFY(!logic.convert());
        QCOMPARE(tool.presenter.messages.size(), 1);
        QCOMPARE(tool.presenter.messages.first().first, Presenter::Box::Warning);
        QCOMPARE(tool.presenter.lastMessage(),
                 language == QLatin1String("CN") ? QStringLiteral("你还未选择模式") : QStringLiteral("Please chose the mode first!"));
        QCOMPARE(tool.serialSent(), QByteArray());
        // Without a choice, CurrentOperation is not changed to "Set".
        QCOMPARE(tool.session.CurrentOperation, QStringLiteral("Read"));
    }
}

QTEST_GUILESS_MAIN(TestDeviceOperations)
#include "test_device_operations.moc"
