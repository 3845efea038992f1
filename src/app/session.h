#pragma once
// The session variables every part of the tool shares, owned by the main window
// for the program's lifetime. Most come from Config.ini at start.
#include <QHash>
#include <QString>

struct Session {
    // [Ver]
    QString UiLanguage = "CN";     // "CN" Chinese, otherwise English
    int VariantKey = 1;            // 7053: factory variant
    // [info]
    int ComPort = 1;
    int BaudIndex = 9;
    QString CompanyText = "DTU Setting for Linux";
    // [Network]
    int NetworkFixed = 1;          // kept, not used
    QString ServerIp1 = "localhost";
    QString ServerIp2 = "127.0.0.1";
    int ServerNo = 1;
    int UdpPort = 64251;
    int TcpPort = 64251;
    QString NetProtocol = "TCP";
    bool AutoSwitch = true;
    int NoAnswerTimes = 3;
    int LocalUdpPort = 7777;       // kept, not used
    int LocalTcpPort = 8888;       // kept, not used
    QString ConfigPath = "Com";    // "Com", "Network" or "WiFi"
    QString WiFiIp = "192.168.4.1";
    int WiFiPort = 5000;
    QString TargetId = "00000000000";
    QString TargetZone = "0000";
    QString LocalZone = "0000";
    QString LocalId = "00000000000";
    bool TargetZoneValid = true;
    // [Heart], [CheckOnLine]
    int HeartPeriod = 30;          // seconds, at least 5
    bool HeartOn = false;
    int OnlineCheckPeriod = 30;    // seconds, at least 5
    bool OnlineCheckOn = false;
    // [Program]
    int FontCharset = 0;
    QString FontName = "Arial";
    int Protect = 0;
    int FirstCom = 0;
    bool ShowJinWei = false;       // kept, not used
    int RawSend = 0;
    bool ShowCodes = false;
    int SearchIntervalMs = 300;    // at least 100
    bool ShowLightOnOff = true;
    QString CodePage = "GBK";      // 8-bit encoding of device texts
    bool WaitQuietGap = false;     // a whole frame still waits for the quiet gap
    int ReplyWaitMs = 1000;        // a frame short this long after its last byte fails
    // [Batch] (our own key): the device ID the last automatic step left in Edit1.
    QString BatchNextId;
    // [Ports] COMn=/dev/...: port numbers bound to device paths by hand.
    QHash<int, QString> PortPaths;

    // Run-time state.
    int ConfigPathIndex = 1;       // 1 serial, 2 internet, 3 WiFi
    QString CurrentOperation;      // "Search", "Read", "Set", "Restar", "SMS"
    // A read of all parameters waits: its whole reply empties the pages before
    // filling them, so a reply that never comes whole leaves them as they were.
    bool FullReadAwaited = false;
    int SmsModemMode = 0;          // 0 DTU, 1 SMS modem
    bool ModemWorking = false;
    bool PageWriteAwaited = false; // a page write or set-all went out; its answer steps the batch ID
    QString AppTitle;
    QString AppVersion;
    QString AppDate;
    QString ConfigDir;
    int SearchTick = 1;

    bool factoryVariant() const { return VariantKey == 7053; }
    // Text choice: most places test for "CN", a few for "EN".
    QString cn(const QString &chinese, const QString &english) const
    { return UiLanguage == QLatin1String("CN") ? chinese : english; }
    QString en(const QString &chinese, const QString &english) const
    { return UiLanguage == QLatin1String("EN") ? english : chinese; }
};
