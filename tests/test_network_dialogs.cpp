// The logic of the three network dialogs without widgets: the remote options
// (lengths and focus), the configuration path (OK cases, what reaches Config.ini),
// the communication window (protocol, periods, connect checks, IO requests) and
// the IO replies as the dispatcher shows them.
#include "app/comm_window_logic.h"
#include "app/network_session.h"
#include "app/options_logic.h"
#include "app/path_dialog_logic.h"
#include "app/reply_dispatcher.h"
#include "platform/profile_file.h"
#include "protocol/comm_fun.h"
#include "recording_presenter.h"
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Turns hex text into raw bytes with TCommFun::HexToBytes. It is used to build the binary parts of
// frames.
QByteArray bytes(const char *hex) { return TCommFun::HexToBytes(QByteArray(hex)); }

// Members are declared in dependency order: ctx is built from session, form and presenter, and net
// is built from ctx. The language is EN so that messages compare with English texts. dialog is the
// separate form that the dialog logic under test writes to.
struct Tool {
    Session session;
    MemoryForm form;
    MemoryForm dialog;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    NetworkSession net{ctx};
    Tool() { session.UiLanguage = QStringLiteral("EN"); }
};
} // namespace

class TestNetworkDialogs : public QObject {
    Q_OBJECT
private slots:
    void optionsLengths_data();
    void optionsLengths();
    void optionsOkTakesTheValues();
    void pathDialogOk_data();
    void pathDialogOk();
    void pathDialogFields();
    void commWindowProtocolAndPeriods();
    void commWindowConnectChecks_data();
    void commWindowConnectChecks();
    void ioSetRequestOnTheWire();
    void ioReplies_data();
    void ioReplies();
};

// Each row puts one text into one edit. The IDs need 11 characters and the zones 4, so 10, 12 and
// 3 characters and an empty zone are refused. An empty message means the text is accepted.
void TestNetworkDialogs::optionsLengths_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // "" = accepted
    QTest::newRow("target ID 10 digits") << "Edit5" << "0559795500" << "GPRS ID Must be 11 bytes!";
    QTest::newRow("local ID 12 digits") << "Edit6" << "138000000011" << "Local ID Must be 11 bytes!";
    QTest::newRow("local zone 3 digits") << "Edit7" << "057" << "Zone Must be 4 bytes!";
    QTest::newRow("target zone empty") << "Edit8" << "" << "Zone Must be 4 bytes!";
    QTest::newRow("target zone 4 digits") << "Edit8" << "0571" << "";
}

void TestNetworkDialogs::optionsLengths()
{
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Tool tool;
    OptionsLogic options(tool.ctx, tool.dialog);
    options.SetUp();
    options.Show();
    tool.dialog.setText(edit, text);
    // LeaveEdit returns true on acceptance. On refusal it shows the message and keeps the focus on
    // the refused edit; on acceptance no focus is set.
    QCOMPARE(options.LeaveEdit(edit), message.isEmpty());
    QCOMPARE(tool.presenter.lastMessage(), message);
    QCOMPARE(tool.dialog.focused(), message.isEmpty() ? QString() : edit);
    // OK stops at the same field and changes nothing.
    const Session before = tool.session;
    // The focus is cleared first, so a focus on edit afterwards can only come from Ok itself.
    tool.dialog.setFocus(QString());
    QCOMPARE(options.Ok(), message.isEmpty());
    if (!message.isEmpty()) {
        QCOMPARE(tool.dialog.focused(), edit);
        QCOMPARE(tool.session.LocalId, before.LocalId);
        QCOMPARE(tool.session.TargetZone, before.TargetZone);
    }
}

// Only Show is called here, not SetUp; the values typed below are what OK copies into the session.
void TestNetworkDialogs::optionsOkTakesTheValues()
{
    Tool tool;
    OptionsLogic options(tool.ctx, tool.dialog);
    options.Show();
    tool.dialog.setText("Edit5", "05597955001");
    tool.dialog.setText("Edit6", "13800000001");
    tool.dialog.setText("Edit7", "0571");
    tool.dialog.setText("Edit8", "0755");
    // CheckBox4 unchecked must end up as TargetZoneValid false once OK succeeds.
    tool.dialog.setChecked("CheckBox4", false);
    // Two wrong fields: the first in check order (Edit6 before Edit8) wins.
    tool.dialog.setText("Edit6", "1");
    tool.dialog.setText("Edit8", "1");
    QVERIFY(!options.Ok());
    QCOMPARE(tool.dialog.focused(), QStringLiteral("Edit6"));
    tool.dialog.setText("Edit6", "13800000001");
    tool.dialog.setText("Edit8", "0755");
    // With every field fixed, OK copies the four texts into the session unchanged.
    QVERIFY(options.Ok());
    QCOMPARE(tool.session.TargetId, QStringLiteral("05597955001"));
    QCOMPARE(tool.session.LocalId, QStringLiteral("13800000001"));
    QCOMPARE(tool.session.LocalZone, QStringLiteral("0571"));
    QCOMPARE(tool.session.TargetZone, QStringLiteral("0755"));
    QVERIFY(!tool.session.TargetZoneValid);
}

// radio 1 is Com, 2 is internet (host Edit1, port Edit2) and 3 is WiFi (host Edit3, port Edit4). A
// refused OK writes no file and focuses the empty field: the port if only the port is empty, the
// host if the host is empty. An unchanged path gives Saved; a changed path gives Restart.
void TestNetworkDialogs::pathDialogOk_data()
{
    QTest::addColumn<QString>("startPath");
    QTest::addColumn<int>("radio");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("savedPath"); // CommunicationType in Config.ini, "" = no file

    using R = PathDialogLogic::OkResult;
    QTest::newRow("internet, empty port") << "Com" << 2 << "relay.example" << "" << int(R::Refused) << "Edit2" << "";
    QTest::newRow("internet, empty host") << "Com" << 2 << "" << "64251" << int(R::Refused) << "Edit1" << "";
    QTest::newRow("WiFi, empty host") << "Com" << 3 << "" << "5000" << int(R::Refused) << "Edit3" << "";
    QTest::newRow("internet unchanged: saved, stays") << "Network" << 2 << "10.0.0.9" << "7000" << int(R::Saved) << "" << "Network";
    QTest::newRow("com to internet: restart") << "Com" << 2 << "10.0.0.9" << "7000" << int(R::Restart) << "" << "Network";
    QTest::newRow("internet to WiFi: restart") << "Network" << 3 << "192.168.4.1" << "5001" << int(R::Restart) << "" << "WiFi";
    QTest::newRow("WiFi to com: restart") << "WiFi" << 1 << "" << "" << int(R::Restart) << "" << "Com";
}

void TestNetworkDialogs::pathDialogOk()
{
    QFETCH(QString, startPath);
    QFETCH(int, radio);
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(int, result);
    QFETCH(QString, focus);
    QFETCH(QString, savedPath);
    // A temporary directory is handed to the logic, so Config.ini is written there and removed
    // with it.
    QTemporaryDir dir;
    Tool tool;
    tool.session.ConfigPath = startPath;
    PathDialogLogic dialog(tool.ctx, tool.dialog, dir.path());
    dialog.Open();
    dialog.RadioClicked(radio);
    // Edits are picked by radio. For radio 1 the empty texts go to Edit1 and Edit2, which a Com
    // path does not need.
    tool.dialog.setText(radio == 3 ? "Edit3" : "Edit1", host);
    tool.dialog.setText(radio == 3 ? "Edit4" : "Edit2", port);
    QCOMPARE(int(dialog.Ok()), result);
    QCOMPARE(tool.dialog.focused(), focus);
    const QString ini = dir.filePath(QStringLiteral("Config.ini"));
    QCOMPARE(QFile::exists(ini), !savedPath.isEmpty());
    // A refused OK shows the message for the chosen radio and leaves ConfigPath at its start
    // value.
    if (savedPath.isEmpty()) {
        QCOMPARE(tool.presenter.lastMessage(), radio == 2 ? QStringLiteral("Internet server IP or Port is Null!")
                                                          : QStringLiteral("WiFi host IP or Port is Null!"));
        QCOMPARE(tool.session.ConfigPath, startPath);
        return;
    }
    QCOMPARE(tool.session.ConfigPath, savedPath);
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is read as local 8-bit text and searched for key=value lines. The whole text goes
    // into the failure message.
    const QString text = QString::fromLocal8Bit(file.readAll());
    QVERIFY2(text.contains(QStringLiteral("CommunicationType=") + savedPath), qPrintable(text));
    if (radio == 2)
        QVERIFY(text.contains(QStringLiteral("ServerIP=") + host) && text.contains(QStringLiteral("TCPPort=") + port));
    if (radio == 3)
        QVERIFY(text.contains(QStringLiteral("WiFiServerIP=") + host) && text.contains(QStringLiteral("WiFiTCPPort=") + port));
    const bool restart = result == int(PathDialogLogic::OkResult::Restart);
    // The restart message appears only for Restart. A restart also stores the chosen radio as
    // ConfigPathIndex.
    QCOMPARE(tool.presenter.lastMessage() == QStringLiteral("After modify setting type,it will restart this software!"), restart);
    if (restart)
        QCOMPARE(tool.session.ConfigPathIndex, radio);
}

// The path "wifi" in lower case still opens with index 3 and RadioButton3. The port edit shows
// WiFiPort as text, and only the WiFi host controls are enabled.
void TestNetworkDialogs::pathDialogFields()
{
    Tool tool;
    tool.session.ConfigPath = QStringLiteral("wifi");
    tool.session.WiFiPort = 5000;
    PathDialogLogic dialog(tool.ctx, tool.dialog, QString());
    dialog.Open();
    QCOMPARE(tool.session.ConfigPathIndex, 3);
    QVERIFY(tool.dialog.checked("RadioButton3"));
    QCOMPARE(tool.dialog.text("Edit4"), QStringLiteral("5000"));
    QVERIFY(tool.dialog.enabled("Edit3") && tool.dialog.enabled("SpeedButton4"));
    QVERIFY(!tool.dialog.enabled("Edit1") && !tool.dialog.enabled("SpeedButton3"));
    // Radio 1 disables both host edits. Radio 2 enables Label1 and Edit2 but not Label4.
    dialog.RadioClicked(1);
    QVERIFY(!tool.dialog.enabled("Edit3") && !tool.dialog.enabled("Edit1"));
    dialog.RadioClicked(2);
    QVERIFY(tool.dialog.enabled("Label1") && tool.dialog.enabled("Edit2") && !tool.dialog.enabled("Label4"));
}

// After SetUp alone, SpeedButton2 (Connect) and SpeedButton5 are disabled and Shape1 is black.
// Show selects TCP and enables Connect while the link is closed. Index 0 disables Connect and
// index 1 enables it again, so Connect follows the protocol choice.
void TestNetworkDialogs::commWindowProtocolAndPeriods()
{
    Tool tool;
    CommWindowLogic window(tool.ctx, tool.dialog, tool.net);
    window.SetUp();
    QVERIFY(!tool.dialog.enabled("SpeedButton2") && !tool.dialog.enabled("SpeedButton5"));
    QCOMPARE(tool.dialog.text("Shape1"), QStringLiteral("#000000"));
    window.Show();
    QCOMPARE(tool.dialog.itemText("ComboBox1"), QStringLiteral("TCP"));
    QVERIFY(tool.dialog.enabled("SpeedButton2")); // closed link: Connect open
    tool.dialog.setIndex("ComboBox1", 0);
    window.ProtocolClicked();
    QVERIFY(!tool.dialog.enabled("SpeedButton2"));
    tool.dialog.setIndex("ComboBox1", 1);
    window.ProtocolClicked();
    QVERIFY(tool.dialog.enabled("SpeedButton2"));

    tool.dialog.setChecked("CheckBox2", false);
    // Unchecking CheckBox2 disables Edit4 and Label7.
    window.AutoSwitchClicked();
    QVERIFY(!tool.dialog.enabled("Edit4") && !tool.dialog.enabled("Label7"));

    // A heart period of 2 is raised to 5 on OK. The edit shows 5, the session stores 5, and the
    // heartbeat timer runs at 5 × 1000 = 5000 ms.
    tool.dialog.setText("SpinEdit1", "2");
    tool.dialog.setChecked("CheckBox1", true);
    tool.dialog.setText("SpinEdit2", "60");
    tool.dialog.setIndex("ComboBox1", 0);
    window.Ok();
    QCOMPARE(tool.dialog.text("SpinEdit1"), QStringLiteral("5"));
    QCOMPARE(tool.session.HeartPeriod, 5);
    QCOMPARE(tool.net.heartbeatTimer().interval(), 5000);
    QVERIFY(tool.net.heartbeatTimer().isActive());
    QCOMPARE(tool.session.OnlineCheckPeriod, 60);
    // Index 0 is stored as the protocol "UDP", and status panel 2 shows it after a full-width
    // colon.
    QCOMPARE(tool.session.NetProtocol, QStringLiteral("UDP"));
    QCOMPARE(tool.presenter.status(2), QStringLiteral("Protocol：UDP"));
}

// ServerNo is the ComboBox2 index + 1, so 0 checks Server1's IP and 1 checks Server2's. A port of
// 0 and a port of 65536 + 64251 = 129787 both give the port message.
void TestNetworkDialogs::commWindowConnectChecks_data()
{
    QTest::addColumn<int>("server");
    QTest::addColumn<QString>("ip1");
    QTest::addColumn<QString>("ip2");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("message");
    QTest::newRow("server 1 blank") << 0 << "" << "10.0.0.2" << 64251 << "Server1 IP can not be blank!";
    QTest::newRow("server 2 blank") << 1 << "10.0.0.1" << "" << 64251 << "Server2 IP can not be blank!";
    QTest::newRow("port 0") << 0 << "10.0.0.1" << "" << 0 << "Server Port can not be blank!";
    // Not wrapped round to 64251.
    QTest::newRow("port beyond 65535") << 0 << "127.0.0.1" << "" << 65536 + 64251 << "Server Port can not be blank!";
}

void TestNetworkDialogs::commWindowConnectChecks()
{
    QFETCH(int, server);
    QFETCH(QString, ip1);
    QFETCH(QString, ip2);
    QFETCH(int, port);
    QFETCH(QString, message);
    Tool tool;
    tool.session.ServerIp1 = ip1;
    tool.session.ServerIp2 = ip2;
    tool.session.TcpPort = port;
    CommWindowLogic window(tool.ctx, tool.dialog, tool.net);
    window.SetUp();
    window.Show();
    tool.dialog.setIndex("ComboBox2", server);
    // Connect returns false on each row, and no TCP connection is started or opened on the relay.
    QVERIFY(!window.Connect());
    QCOMPARE(tool.presenter.lastMessage(), message);
    QCOMPARE(tool.session.ServerNo, server + 1);
    QVERIFY(!tool.net.relay().tcp().isConnecting() && !tool.net.relayOpen());
}

// 5-pin high, 8-pin low: selector 10, payload 01 00. Nothing goes out on the
// serial path or without a choice in both boxes.
void TestNetworkDialogs::ioSetRequestOnTheWire()
{
    // A local server on a free port (port 0 asks for one) collects every byte it receives into
    // got.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QByteArray got;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, [&got, s] { got += s->readAll(); });
    });
    Tool tool;
    // The WiFi path points the request at that local server's address and port.
    tool.session.ConfigPath = QStringLiteral("WiFi");
    tool.session.WiFiIp = QStringLiteral("127.0.0.1");
    tool.session.WiFiPort = server.serverPort();
    tool.session.TargetId = QStringLiteral("05597955001");
    CommWindowLogic window(tool.ctx, tool.dialog, tool.net);
    window.SetUp();
    // IoSet is refused with a message while neither ComboBox3 nor ComboBox6 has a choice.
    QVERIFY(!window.IoSet()); // no choice yet
    QVERIFY(!tool.presenter.lastMessage().isEmpty());
    // ComboBox3 index 1 and ComboBox6 index 0 make a valid choice. Status panel 2 shows Chinese
    // text even though the language is EN.
    tool.dialog.setIndex("ComboBox3", 1);
    tool.dialog.setIndex("ComboBox6", 0);
    QVERIFY(window.IoSet());
    QCOMPARE(tool.session.CurrentOperation, QStringLiteral("Set"));
    QCOMPARE(tool.presenter.status(2), QStringLiteral("正在通过网络设置IO输出......"));
    // The expected frame is the header bytes A8 81, the 11-character target ID as text, "0000" as
    // text and the tail bytes, followed by TCommFun::SumCheckByte over all of it.
    QByteArray frame = bytes("A881") + "05597955001" + "0000" + bytes("04010100");
    frame.append(TCommFun::SumCheckByte(frame));
    // The test waits up to 3000 ms for enough bytes, then compares them with the frame byte for
    // byte.
    QVERIFY(QTest::qWaitFor([&] { return got.size() >= frame.size(); }, 3000));
    QCOMPARE(got, frame);

    // Once the path is Com, both IoSet and IoRead are refused.
    tool.session.ConfigPath = QStringLiteral("Com");
    QVERIFY(!window.IoSet());
    QVERIFY(!window.IoRead());
}

// The tail starting with 07 is a read reply that fills ComboBox4 and ComboBox5. The tail starting
// with 05 is a set reply that fills ComboBox3 and ComboBox6. State bytes 00 and 01 give indexes 0
// and 1. With 02 and 07 neither list changes (-1), and the status is "Set IO OK!".
void TestNetworkDialogs::ioReplies_data()
{
    QTest::addColumn<QByteArray>("tail"); // code, flag, two state bytes
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("firstList");
    QTest::addColumn<int>("firstIndex");
    QTest::addColumn<QString>("secondList");
    QTest::addColumn<int>("secondIndex");
    QTest::addColumn<QString>("status");
    QTest::newRow("read: 6 high, 10 low") << bytes("07010100") << "EN" << "ComboBox4" << 1 << "ComboBox5" << 0
                                          << "DTU:05597955001 IO input status(10 pin):Low";
    QTest::newRow("read: 6 low (log misspelt)") << bytes("07010001") << "EN" << "ComboBox4" << 0 << "ComboBox5" << 1
                                                << "DTU:05597955001 IO input status(10 pin):High";
    QTest::newRow("set: 5 high, 8 low") << bytes("05010100") << "EN" << "ComboBox3" << 1 << "ComboBox6" << 0
                                        << "DTU:05597955001 IO output status(8 pin):Low";
    QTest::newRow("set: other values change nothing") << bytes("05010207") << "EN" << "ComboBox3" << -1 << "ComboBox6" << -1
                                                      << "Set IO OK!";
    QTest::newRow("read, Chinese") << bytes("07010101") << "CN" << "ComboBox4" << 1 << "ComboBox5" << 1
                                   << "DTU:05597955001的IO输入状态(10脚)：高电平";
}

void TestNetworkDialogs::ioReplies()
{
    QFETCH(QByteArray, tail);
    QFETCH(QString, language);
    QFETCH(QString, firstList);
    QFETCH(int, firstIndex);
    QFETCH(QString, secondList);
    QFETCH(int, secondIndex);
    QFETCH(QString, status);
    Tool tool;
    tool.session.UiLanguage = language;
    // CurrentOperation is "Read" in every row, yet set replies fill the set lists, so the reply's
    // own code picks the lists.
    tool.session.CurrentOperation = QStringLiteral("Read");
    CommWindowLogic window(tool.ctx, tool.dialog, tool.net);
    window.SetUp();
    ReplyDispatcher dispatcher(tool.ctx);
    // The dispatcher writes the IO results into tool.dialog, the form the comm window logic uses.
    dispatcher.setCommForm(&tool.dialog);
    QByteArray reply = bytes("A881") + "05597955001" + "0000" + tail;
    // Each reply is built like the request frame, so it carries a valid sum check byte.
    reply.append(TCommFun::SumCheckByte(reply));
    dispatcher.DispatchReply(reply);
    QCOMPARE(tool.dialog.index(firstList), firstIndex);
    QCOMPARE(tool.dialog.index(secondList), secondIndex);
    QCOMPARE(tool.presenter.status(2), status);
    // The target ID is taken from the reply's 11 ID characters.
    QCOMPARE(tool.session.TargetId, QStringLiteral("05597955001"));
    if (tail == bytes("07010001"))
        QVERIFY(tool.dialog.text("Memo1").startsWith(QStringLiteral("DTU:05597955001 IO intput status(6 pin):Low")));
}

QTEST_GUILESS_MAIN(TestNetworkDialogs)
#include "test_network_dialogs.moc"
