/*
 * Drives the configuration-path dialog on top of the session. Open() copies ConfigPath and the
 * stored addresses into the dialog's controls. The radio buttons then switch which address group
 * is enabled, and Ok() writes the chosen path and its address back into the session and
 * Config.ini. Open() must run before Ok(), because Ok() compares the new ConfigPath with the one
 * Open() remembered to choose between keeping the dialog and a restart. The connect buttons only
 * hand the typed address to the network session when one was given.
 */
#include "app/path_dialog_logic.h"
#include "app/network_session.h"
#include "app/settings.h"
#include "app/text/network_texts.h"

using namespace NetworkTexts;

namespace {
// A control's object name and the text pair from which En picks its caption.
struct Caption {
    const char *control;
    Pair text;
};

constexpr Caption Captions[] = {
    {"FormSettingType", {"配置途径设置", "Setting Type"}},
    {"RadioButton1", {"串口", "By Com Port"}},
    {"RadioButton2", {"互联网", "By Internet server"}},
    {"RadioButton3", {"WiFi", "By WiFi Wireless"}},
    {"Label1", {"服务器IP/域名", "Server IP/Domain"}},
    {"Label2", {"服务器端口", "Server Port"}},
    {"SpeedButton3", {"连接", "Connect"}},
    {"Label3", {"主机IP", "Host IP"}},
    {"Label4", {"主机端口", "Host Port"}},
    {"SpeedButton4", {"连接", "Connect"}},
    {"SpeedButton1", {"确定", "OK"}},
    {"SpeedButton2", {"取消", "Cancel"}},
};

// Enabled only for path 2 and path 3 respectively; path 1 disables both groups.
constexpr const char *InternetFields[] = {"Label1", "Label2", "Edit1", "Edit2", "SpeedButton3"};
constexpr const char *WiFiFields[] = {"Label3", "Label4", "Edit3", "Edit4", "SpeedButton4"};
} // namespace

void PathDialogLogic::SetUp()
{
    for (const Caption &c : Captions)
        dialog_.setText(QLatin1String(c.control), En(ctx_, c.text));
}

void PathDialogLogic::Open()
{
    Session &s = ctx_.session;
    remembered_ = s.ConfigPath;
    // The match ignores case, so "wifi" selects index 3. Any other text leaves ConfigPathIndex as
    // it was, and the radio buttons then show that older value.
    const QString upper = s.ConfigPath.toUpper();
    if (upper == QLatin1String("NETWORK"))
        s.ConfigPathIndex = 2;
    else if (upper == QLatin1String("WIFI"))
        s.ConfigPathIndex = 3;
    else if (upper == QLatin1String("COM"))
        s.ConfigPathIndex = 1;
    dialog_.setText(QStringLiteral("Edit1"), s.ServerIp1);
    dialog_.setText(QStringLiteral("Edit2"), QString::number(s.TcpPort));
    dialog_.setText(QStringLiteral("Edit3"), s.WiFiIp);
    dialog_.setText(QStringLiteral("Edit4"), QString::number(s.WiFiPort));
    // One radio button is checked when ConfigPathIndex is 1 to 3; an index outside that range
    // leaves all three unchecked.
    for (int n = 1; n <= 3; ++n)
        dialog_.setChecked(QStringLiteral("RadioButton%1").arg(n), n == s.ConfigPathIndex);
    EnablePathFields(s.ConfigPathIndex);
}

void PathDialogLogic::EnablePathFields(int n)
{
    for (const char *f : InternetFields)
        dialog_.setEnabled(QLatin1String(f), n == 2);
    for (const char *f : WiFiFields)
        dialog_.setEnabled(QLatin1String(f), n == 3);
}

void PathDialogLogic::RadioClicked(int n)
{
    for (int i = 1; i <= 3; ++i)
        dialog_.setChecked(QStringLiteral("RadioButton%1").arg(i), i == n);
    EnablePathFields(n);
}

int PathDialogLogic::chosenPath() const
{
    // Only buttons 2 and 3 are tested, so with neither checked, including none checked at all, the
    // path is serial.
    for (int n = 2; n <= 3; ++n)
        if (dialog_.checked(QStringLiteral("RadioButton%1").arg(n)))
            return n;
    return 1;
}

void PathDialogLogic::ConnectInternet()
{
    // Without a NetworkSession the button does nothing; port text that is not a number reaches
    // PortOf as 0.
    if (net_)
        net_->connectRelay(dialog_.text(QStringLiteral("Edit1")), NetworkSession::PortOf(dialog_.text(QStringLiteral("Edit2")).toLongLong()));
}

void PathDialogLogic::ConnectWiFi()
{
    if (net_)
        net_->connectWiFi(dialog_.text(QStringLiteral("Edit3")), NetworkSession::PortOf(dialog_.text(QStringLiteral("Edit4")).toLongLong()));
}

PathDialogLogic::OkResult PathDialogLogic::Ok()
{
    Session &s = ctx_.session;
    const int path = chosenPath();
    // Serial needs no address, so path 1 is saved without checking any field.
    if (path == 1) {
        s.ConfigPath = QStringLiteral("Com");
    } else {
        const bool internet = path == 2;
        const QString host = dialog_.text(QLatin1String(internet ? "Edit1" : "Edit3"));
        const QString port = dialog_.text(QLatin1String(internet ? "Edit2" : "Edit4"));
        if (host.isEmpty() || port.isEmpty()) {
            ctx_.presenter.warning(En(ctx_, internet ? InternetNull : WiFiNull));
            dialog_.setFocus(QLatin1String(internet ? (host.isEmpty() ? "Edit1" : "Edit2")
                                                    : (host.isEmpty() ? "Edit3" : "Edit4")));
            return OkResult::Refused;
        }
        if (internet) {
            s.ServerIp1 = host;
            // toInt() gives 0 for non-numeric text; only an empty field is refused above.
            s.TcpPort = port.toInt();
            s.ConfigPath = QStringLiteral("Network");
        } else {
            s.WiFiIp = host;
            s.WiFiPort = port.toInt();
            s.ConfigPath = QStringLiteral("WiFi");
        }
    }
    // A failed save is shown but does not stop Ok(): the session already holds the new values, and
    // the result still follows from the path.
    saveError_.clear();
    if (!SaveConfigPath(configDir_, s, &saveError_))
        ctx_.presenter.error(saveError_);
    // The comparison is case-sensitive, so a remembered "network" chosen again as Network counts
    // as a change and asks for a restart. An unchanged path leaves ConfigPathIndex as Open() set
    // it.
    if (s.ConfigPath == remembered_)
        return OkResult::Saved;
    s.ConfigPathIndex = path;
    ctx_.presenter.acknowledge(Presenter::Box::Information, En(ctx_, RestartNotice)); // seen before the restart
    return OkResult::Restart;
}
