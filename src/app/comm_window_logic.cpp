/*
 * Drives the communication setting window's own Form from the session and back. SetUp fills the
 * items and captions once. Show copies the session values into the controls and enables Connect or
 * DisCon by whether the relay is open. Ok copies the values back and re-applies the timers.
 * Connect, DisCon, the test buttons and the IO buttons act through the NetworkSession, and IO
 * requests go out only on the "Network" and "WiFi" paths.
 */
#include "app/comm_window_logic.h"
#include "app/network_session.h"
#include "app/text/network_texts.h"
#include "protocol/frames.h"

using namespace NetworkTexts;

namespace {
const QString Edit2 = QStringLiteral("Edit2");
const QString Edit3 = QStringLiteral("Edit3");
const QString ConnectButton = QStringLiteral("SpeedButton2");
const QString DisConButton = QStringLiteral("SpeedButton5");

// Outputs of pins 5 and 8 come first, then inputs of pins 6 and 10. Each list gets Low at index 0
// and High at index 1, which IoSet relies on.
constexpr const char *PinLists[] = {"ComboBox3", "ComboBox6", "ComboBox4", "ComboBox5"};

struct Caption {
    const char *control;
    Pair text;
};

// SetUp sets each entry's text in the session's language.
constexpr Caption Captions[] = {
    {"Form5", {"通讯设置", "Communication Setting"}},
    {"GroupBox1", {"网络协议与端口(服务器)", "Protocol and Port(Server)"}},
    {"Label1", {"服务器", "Server"}},
    {"Label2", {"网络协议", "Protocol"}},
    {"Label3", {"TCP端口", "TCP Port"}},
    {"Label4", {"UDP端口", "UDP Port"}},
    {"CheckBox2", {"自动切换服务器：", "Auto switch"}},
    {"Label7", {"无响应", "No answer"}},
    {"Label8", {"次时", "Times"}},
    {"SpeedButton2", {"连接", "Connect"}},
    {"SpeedButton5", {"断开", "DisCon"}},
    {"GroupBox2", {"通讯测试", "Communication"}},
    {"Label5", {"心跳周期", "Heartbeat"}},
    {"CheckBox1", {"启动", "Enable"}},
    {"SpeedButton1", {"通讯测试", "Check Communication"}},
    {"Label6", {"在线检测", "CheckOnline"}},
    {"CheckBox3", {"启动", "Enable"}},
    {"SpeedButton6", {"GPRS在线检测", "Check DTU Online"}},
    {"GroupBox3", {"IO读写", "IO read and write"}},
    {"Label9", {"输出(5脚)", "Output(5pin)"}},
    {"Label10", {"输出(8脚)", "Output(8pin)"}},
    {"Label11", {"输入(6脚)", "Input(6pin)"}},
    {"Label12", {"输入(10脚)", "Input(10pin)"}},
    {"SpeedButton8", {"设置", "Set"}},
    {"SpeedButton9", {"读取", "Read"}},
    {"SpeedButton3", {"确定", "OK"}},
    {"SpeedButton4", {"取消", "Cancel"}},
    {"SpeedButton7", {"清除", "Clear"}},
};

// A box without a choice cannot give its pin's state; nothing is sent then.
constexpr Pair NoOutputChosen{"请先选择5脚和8脚的输出电平！", "Choose the output level of pin 5 and pin 8 first!"};
} // namespace

void CommWindowLogic::SetUp()
{
    window_.setItems(QStringLiteral("ComboBox2"), {Cn(ctx_, ServerNo1), Cn(ctx_, ServerNo2)});
    // UDP sits at index 0 and TCP at index 1, the order that Show and Ok assume.
    window_.setItems(QStringLiteral("ComboBox1"), {QStringLiteral("UDP"), QStringLiteral("TCP")});
    for (const char *list : PinLists)
        window_.setItems(QLatin1String(list), {Cn(ctx_, Low), Cn(ctx_, High)});
    for (const Caption &c : Captions)
        window_.setText(QLatin1String(c.control), Cn(ctx_, c.text));
    window_.setText(QStringLiteral("Edit4"), QStringLiteral("3"));
    // Shape1 takes a colour as its text, and #000000 is black.
    window_.setText(QStringLiteral("Shape1"), QStringLiteral("#000000"));
    window_.setEnabled(ConnectButton, false);
    window_.setEnabled(DisConButton, false);
}

void CommWindowLogic::Show()
{
    const Session &s = ctx_.session;
    window_.setText(QStringLiteral("SpinEdit1"), QString::number(s.HeartPeriod));
    // Any protocol other than "UDP" selects TCP.
    window_.setIndex(QStringLiteral("ComboBox1"), s.NetProtocol == QLatin1String("UDP") ? 0 : 1);
    window_.setText(Edit2, QString::number(s.TcpPort));
    window_.setText(Edit3, QString::number(s.UdpPort));
    window_.setChecked(QStringLiteral("CheckBox1"), s.HeartOn);
    window_.setChecked(QStringLiteral("CheckBox2"), s.AutoSwitch);
    window_.setText(QStringLiteral("Edit4"), QString::number(s.NoAnswerTimes));
    window_.setChecked(QStringLiteral("CheckBox3"), s.OnlineCheckOn);
    window_.setText(QStringLiteral("SpinEdit2"), QString::number(s.OnlineCheckPeriod));
    // ServerNo 1 selects the first server; any other value, 0 included, selects the second.
    window_.setIndex(QStringLiteral("ComboBox2"), s.ServerNo != 1 ? 1 : 0);
    const bool open = net_.relayOpen();
    window_.setEnabled(ConnectButton, !open);
    window_.setEnabled(DisConButton, open);
    // Brings Label7, Edit4 and Label8 in line with the auto switch value just set.
    AutoSwitchClicked();
}

void CommWindowLogic::ProtocolClicked()
{
    window_.setEnabled(ConnectButton, window_.itemText(QStringLiteral("ComboBox1")) == QLatin1String("TCP"));
}

void CommWindowLogic::AutoSwitchClicked()
{
    const bool on = window_.checked(QStringLiteral("CheckBox2"));
    for (const char *c : {"Label7", "Edit4", "Label8"})
        window_.setEnabled(QLatin1String(c), on);
}

void CommWindowLogic::LeavePortEdit(const QString &name)
{
    const QString text = window_.text(name);
    // Empty text leaves the stored port as it was; text that is not a number stores 0, as toInt
    // returns.
    if (text.isEmpty())
        return;
    if (name == Edit2)
        ctx_.session.TcpPort = text.toInt();
    else if (name == Edit3)
        ctx_.session.UdpPort = text.toInt();
}

bool CommWindowLogic::Connect()
{
    Session &s = ctx_.session;
    // The relay is closed first, so even a refused connect leaves it closed; the chosen server
    // number is stored before the checks run.
    net_.disconnectRelay();
    const bool second = window_.index(QStringLiteral("ComboBox2")) == 1;
    s.ServerNo = second ? 2 : 1;
    const QString host = second ? s.ServerIp2 : s.ServerIp1;
    if (host.isEmpty()) {
        ctx_.presenter.warning(Cn(ctx_, second ? Server2Blank : Server1Blank));
        return false;
    }
    // A port that cannot be one (beyond 65535) is refused like a blank one rather
    // than wrapped round to another port.
    const quint16 port = NetworkSession::PortOf(window_.text(Edit2).toLongLong());
    // Both the stored TCP port and the one typed in Edit2 must be non-zero.
    if (s.TcpPort == 0 || port == 0) {
        ctx_.presenter.warning(Cn(ctx_, PortBlank));
        window_.setFocus(Edit2);
        return false;
    }
    return net_.connectRelay(host, port);
}

void CommWindowLogic::DisCon()
{
    net_.disconnectRelay();
}

void CommWindowLogic::CommunicationTest()
{
    // Runs one heartbeat at once, apart from the timer.
    net_.HeartbeatTick();
}

void CommWindowLogic::CheckOnline()
{
    net_.OnlineCheckTick();
}

void CommWindowLogic::Ok()
{
    Session &s = ctx_.session;
    s.NetProtocol = window_.index(QStringLiteral("ComboBox1")) == 0 ? QStringLiteral("UDP") : QStringLiteral("TCP");
    s.TcpPort = window_.text(Edit2).toInt();
    s.UdpPort = window_.text(Edit3).toInt();
    // Status panel 2 shows the protocol just chosen.
    ctx_.presenter.setStatus(2, Cn(ctx_, ProtocolStatus) + s.NetProtocol);
    s.AutoSwitch = window_.checked(QStringLiteral("CheckBox2"));
    s.HeartOn = window_.checked(QStringLiteral("CheckBox1"));
    s.OnlineCheckOn = window_.checked(QStringLiteral("CheckBox3"));
    s.NoAnswerTimes = window_.text(QStringLiteral("Edit4")).toInt();
    for (const char *spin : {"SpinEdit1", "SpinEdit2"}) {
        // Each period is raised to MinPeriodSeconds and written back before the session reads it,
        // so a typed value below the minimum shows as the minimum.
        const int value = qMax(window_.text(QLatin1String(spin)).toInt(), int(NetworkSession::MinPeriodSeconds));
        window_.setText(QLatin1String(spin), QString::number(value));
    }
    s.HeartPeriod = window_.text(QStringLiteral("SpinEdit1")).toInt();
    s.OnlineCheckPeriod = window_.text(QStringLiteral("SpinEdit2")).toInt();
    // This comes last so the timers take the periods and switches just stored.
    net_.applyTimers();
}

void CommWindowLogic::Clear()
{
    window_.setText(QStringLiteral("Memo1"), QString());
}

bool CommWindowLogic::sendIo(const QByteArray &frame)
{
    // The frame is built in the relay's form on both paths, and only the link differs. Only IoSet
    // and IoRead reach this, so any path other than "Network" here is "WiFi".
    if (ctx_.session.ConfigPath == QLatin1String("Network"))
        return net_.NetworkSend(QStringLiteral("SendData"), frame);
    return net_.WiFiSend(frame);
}

bool CommWindowLogic::IoSet()
{
    const QString path = ctx_.session.ConfigPath;
    // On other paths nothing is sent and no message is shown.
    if (path != QLatin1String("Network") && path != QLatin1String("WiFi"))
        return false;
    const int pin5 = window_.index(QStringLiteral("ComboBox3"));
    const int pin8 = window_.index(QStringLiteral("ComboBox6"));
    // An index of -1 means no level was chosen; the warning is shown and nothing is sent.
    if (pin5 < 0 || pin5 > 1 || pin8 < 0 || pin8 > 1) {
        ctx_.presenter.warning(Cn(ctx_, NoOutputChosen));
        return false;
    }
    ctx_.session.CurrentOperation = QStringLiteral("Set");
    const Session &s = ctx_.session;
    // The value packs both levels as pin5 * 10 + pin8: pin 5 High with pin 8 Low gives 10, both
    // High give 11, and both Low give 0.
    const QByteArray frame = BuildFrame(QStringLiteral("Network"), Cmd::SetIo, pin5 * 10 + pin8, {},
                                        {s.TargetId.toLatin1(), s.TargetZone.toLatin1(), s.TargetZoneValid});
    ctx_.presenter.setStatus(2, QString::fromUtf8(IoSetProgress));
    return sendIo(frame);
}

bool CommWindowLogic::IoRead()
{
    const QString path = ctx_.session.ConfigPath;
    if (path != QLatin1String("Network") && path != QLatin1String("WiFi"))
        return false;
    // A read carries value 0, and the operation is marked before the frame goes out.
    ctx_.session.CurrentOperation = QStringLiteral("Read");
    const Session &s = ctx_.session;
    const QByteArray frame = BuildFrame(QStringLiteral("Network"), Cmd::ReadIo, 0, {},
                                        {s.TargetId.toLatin1(), s.TargetZone.toLatin1(), s.TargetZoneValid});
    ctx_.presenter.setStatus(2, QString::fromUtf8(IoReadProgress));
    return sendIo(frame);
}
