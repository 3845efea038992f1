/*
 * Binds each Config.ini key to a Session member through a table of member pointers, so reading,
 * correcting and writing share one description of the keys. LoadSettings walks Keys in order,
 * reads each key with the member's initial value as its default and applies that row's correction,
 * then reads the [Ports] bindings and derives ConfigPathIndex from the corrected path.
 * SaveSettings writes only the rows named in SaveOrder, looking each one up in Keys. The remaining
 * functions write one or a few keys at once and save the file straight away.
 */
#include "app/settings.h"
#include "platform/profile_file.h"
#include <QDir>
#include <variant>

namespace {

// The default of every key is the initial value of its session member.
using Member = std::variant<QString Session::*, int Session::*, bool Session::*>;

// Correction applied right after a key is read: AtLeast5 and AtLeast100 raise an int to that
// floor, and PathName folds an unknown path name to "Com".
enum class Fix { None, AtLeast5, AtLeast100, PathName };

struct SettingKey {
    const char *section;
    const char *key;
    Member member;
    // Only checked by the Q_ASSERT in SaveSettings; the keys written, and their order, come from
    // SaveOrder.
    bool written;       // written at close; the others are read only
    Fix fix = Fix::None;
};

// In the order they are read.
const SettingKey Keys[] = {
    {"Ver", "CEO", &Session::UiLanguage, false},
    {"Ver", "Ori", &Session::VariantKey, false},
    {"info", "COM", &Session::ComPort, true},
    {"info", "BaudRate", &Session::BaudIndex, true},
    {"info", "CO", &Session::CompanyText, false},
    {"Network", "Fixed", &Session::NetworkFixed, false},
    {"Network", "ServerIP", &Session::ServerIp1, false},
    {"Network", "ServerIP2", &Session::ServerIp2, false},
    {"Network", "FirstIP", &Session::ServerNo, true},
    {"Network", "UDPPort", &Session::UdpPort, true},
    {"Network", "TCPPort", &Session::TcpPort, true},
    {"Network", "Protocol", &Session::NetProtocol, true},
    {"Network", "AutoChange", &Session::AutoSwitch, true},
    {"Network", "Nobacktimes", &Session::NoAnswerTimes, true},
    {"Local", "LocalUDPPort", &Session::LocalUdpPort, false},
    {"Local", "LocalTCPPort", &Session::LocalTcpPort, false},
    {"Network", "CommunicationType", &Session::ConfigPath, true, Fix::PathName},
    {"Network", "WiFiServerIP", &Session::WiFiIp, true},
    {"Network", "WiFiTCPPort", &Session::WiFiPort, true},
    {"Network", "TargetGPRSID", &Session::TargetId, true},
    {"Network", "TargetZone", &Session::TargetZone, true},
    {"Local", "LocalZone", &Session::LocalZone, true},
    {"Local", "LocalID", &Session::LocalId, true},
    {"Network", "TargetZonValid", &Session::TargetZoneValid, true},
    {"Heart", "Interval", &Session::HeartPeriod, true, Fix::AtLeast5},
    {"Heart", "BLHeart", &Session::HeartOn, true},
    {"CheckOnLine", "Interval", &Session::OnlineCheckPeriod, true, Fix::AtLeast5},
    {"CheckOnLine", "CheckOnLine", &Session::OnlineCheckOn, true},
    {"Program", "FontCharset", &Session::FontCharset, true},
    {"Program", "FontName", &Session::FontName, true},
    {"Program", "Protect", &Session::Protect, false},
    {"Program", "FirstCom", &Session::FirstCom, true},
    {"Program", "ShowJinWei", &Session::ShowJinWei, false},
    {"Program", "ISendProtocol", &Session::RawSend, false},
    {"Program", "ShowCMD", &Session::ShowCodes, false},
    {"Program", "SearchInterval", &Session::SearchIntervalMs, false, Fix::AtLeast100},
    {"Program", "ShowLightOnOff", &Session::ShowLightOnOff, false},
    {"Program", "CodePage", &Session::CodePage, false},
    {"Program", "WaitQuietGap", &Session::WaitQuietGap, false},
    {"Program", "ReplyWait", &Session::ReplyWaitMs, false},
    // Our own: the batch ID after the last automatic step (written at each step).
    {"Batch", "NextID", &Session::BatchNextId, false},
};

// The order of the writes at close.
const char *const SaveOrder[][2] = {
    {"info", "COM"}, {"info", "BaudRate"}, {"Network", "TargetGPRSID"}, {"Network", "TargetZone"},
    {"Local", "LocalZone"}, {"Local", "LocalID"}, {"Network", "TargetZonValid"},
    {"Network", "FirstIP"}, {"Network", "UDPPort"}, {"Network", "TCPPort"}, {"Network", "Protocol"},
    {"Network", "AutoChange"}, {"Network", "Nobacktimes"}, {"Heart", "Interval"},
    {"Heart", "BLHeart"}, {"CheckOnLine", "Interval"}, {"CheckOnLine", "CheckOnLine"},
    {"Program", "FontCharset"}, {"Program", "FontName"}, {"Program", "FirstCom"},
    {"Network", "CommunicationType"}, {"Network", "WiFiServerIP"}, {"Network", "WiFiTCPPort"},
};

// Linear search on section and key together, so "Interval" under [Heart] and under [CheckOnLine]
// stay apart. A pair that is not in Keys reaches Q_UNREACHABLE, so every SaveOrder entry needs a
// matching row.
const SettingKey &keyRow(const char *section, const char *key)
{
    for (const SettingKey &k : Keys)
        if (qstrcmp(k.section, section) == 0 && qstrcmp(k.key, key) == 0)
            return k;
    Q_UNREACHABLE();
}

// std::get throws unless the row's member type matches its fix: AtLeast5 and AtLeast100 need an
// int member, PathName a QString one. For example, HeartPeriod 2 becomes 5, SearchIntervalMs 50
// becomes 100, and 300 stays 300.
void applyFix(Fix fix, Session &s, const Member &m)
{
    switch (fix) {
    case Fix::AtLeast5:
        s.*std::get<int Session::*>(m) = qMax(5, s.*std::get<int Session::*>(m));
        break;
    case Fix::AtLeast100:
        s.*std::get<int Session::*>(m) = qMax(100, s.*std::get<int Session::*>(m));
        break;
    case Fix::PathName: {
        QString &p = s.*std::get<QString Session::*>(m);
        // The comparison is case-sensitive, so "wifi" or an empty value becomes "Com".
        if (p != QLatin1String("Network") && p != QLatin1String("WiFi"))
            p = QStringLiteral("Com");
        break;
    }
    case Fix::None:
        break;
    }
}

// Produces the text form used for writing: strings as they are, ints in decimal, bools as "1" or
// "0".
QString valueText(const Session &s, const Member &m)
{
    if (auto p = std::get_if<QString Session::*>(&m))
        return s.**p;
    if (auto p = std::get_if<int Session::*>(&m))
        return QString::number(s.**p);
    return s.*std::get<bool Session::*>(m) ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

bool SaveBatchNextId(const QString &configDir, const QString &id, QString *error)
{
    ProfileFile file(SettingsFilePath(configDir));
    return file.writeString(QStringLiteral("Batch"), QStringLiteral("NextID"), id, error);
}

QString SettingsFilePath(const QString &configDir)
{
    return QDir(configDir).filePath(QStringLiteral("Config.ini"));
}

void LoadSettings(const ProfileFile &file, Session &s)
{
    // A fresh Session supplies the defaults, so a missing key takes the member's initial value,
    // not whatever s held before.
    const Session defaults;
    for (const SettingKey &k : Keys) {
        const QString section = QLatin1String(k.section), key = QLatin1String(k.key);
        if (auto p = std::get_if<QString Session::*>(&k.member))
            s.**p = file.readString(section, key, defaults.**p);
        else if (auto p = std::get_if<int Session::*>(&k.member))
            s.**p = file.readInt(section, key, defaults.**p);
        else {
            auto b = std::get<bool Session::*>(k.member);
            // Bools are stored as integers; any non-zero value reads as true.
            s.*b = file.readInt(section, key, defaults.*b ? 1 : 0) != 0;
        }
        // The correction runs once per key, straight after that key is read.
        applyFix(k.fix, s, k.member);
    }
    // [Ports] COMn=/dev/...
    s.PortPaths.clear();
    for (const QString &key : file.keys(QStringLiteral("Ports"))) {
        bool ok = false;
        // "COM3" gives n = 3. "COM0" is rejected by n >= 1, and "COMx" by ok being false; the
        // prefix test ignores case, so "com2" is accepted.
        const int n = key.mid(3).toInt(&ok);
        if (key.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) && ok && n >= 1)
            s.PortPaths.insert(n, file.readString(QStringLiteral("Ports"), key, QString()));
    }
    // ConfigPath is already folded by PathName, so this yields 2 for "Network", 3 for "WiFi" and 1
    // otherwise.
    s.ConfigPathIndex = s.ConfigPath == QLatin1String("Network") ? 2
        : s.ConfigPath == QLatin1String("WiFi") ? 3 : 1;
}

void LoadSettings(const QString &configDir, Session &s)
{
    LoadSettings(ProfileFile(SettingsFilePath(configDir)), s);
}

bool SaveSettings(const QString &configDir, const Session &s, QString *error)
{
    // Working on a copy lets FirstCom be written from the modem mode without changing the caller's
    // session: SmsModemMode 0 writes 0, and any other value writes 1.
    Session out = s;
    out.FirstCom = s.SmsModemMode == 0 ? 0 : 1;
    ProfileFile file(SettingsFilePath(configDir));
    // Each of the 23 SaveOrder pairs is written in turn through valueText.
    for (const auto &sk : SaveOrder) {
        const SettingKey &k = keyRow(sk[0], sk[1]);
        Q_ASSERT(k.written);
        file.setString(QLatin1String(k.section), QLatin1String(k.key), valueText(out, k.member));
    }
    return file.save(error);
}

// Always writes CommunicationType. "Network" also writes ServerIP and TCPPort, "WiFi" also writes
// WiFiServerIP and WiFiTCPPort, and "Com" writes nothing more.
bool SaveConfigPath(const QString &configDir, const Session &s, QString *error)
{
    ProfileFile file(SettingsFilePath(configDir));
    file.setString(QStringLiteral("Network"), QStringLiteral("CommunicationType"), s.ConfigPath);
    if (s.ConfigPath == QLatin1String("Network")) {
        file.setString(QStringLiteral("Network"), QStringLiteral("ServerIP"), s.ServerIp1);
        file.setString(QStringLiteral("Network"), QStringLiteral("TCPPort"), QString::number(s.TcpPort));
    } else if (s.ConfigPath == QLatin1String("WiFi")) {
        file.setString(QStringLiteral("Network"), QStringLiteral("WiFiServerIP"), s.WiFiIp);
        file.setString(QStringLiteral("Network"), QStringLiteral("WiFiTCPPort"), QString::number(s.WiFiPort));
    }
    return file.save(error);
}

bool SaveUiLanguage(const QString &configDir, const QString &language, QString *error)
{
    return ProfileFile(SettingsFilePath(configDir)).writeString(QStringLiteral("Ver"), QStringLiteral("CEO"), language, error);
}
