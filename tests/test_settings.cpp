// Config.ini: keys, defaults, corrections, and what a save writes.
#include "app/settings.h"
#include "platform/profile_file.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The 23 written keys, written one by one in their order into a new file: each
// key joins its section, the sections stand in the order they were first written.
const QByteArray DefaultFile =
    "[info]\nCOM=1\nBaudRate=9\n"
    "[Network]\nTargetGPRSID=00000000000\nTargetZone=0000\nTargetZonValid=1\nFirstIP=1\n"
    "UDPPort=64251\nTCPPort=64251\nProtocol=TCP\nAutoChange=1\nNobacktimes=3\n"
    "CommunicationType=Com\nWiFiServerIP=192.168.4.1\nWiFiTCPPort=5000\n"
    "[Local]\nLocalZone=0000\nLocalID=00000000000\n"
    "[Heart]\nInterval=30\nBLHeart=0\n"
    "[CheckOnLine]\nInterval=30\nCheckOnLine=0\n"
    "[Program]\nFontCharset=0\nFontName=Arial\nFirstCom=0\n";

// Writes content as the whole settings file in dir, replacing any earlier file; the QFile closes
// and flushes when it leaves scope, so the file is complete before the caller's next step.
void writeConfig(const QTemporaryDir &dir, const QByteArray &content)
{
    QFile f(SettingsFilePath(dir.path()));
    f.open(QIODevice::WriteOnly);
    f.write(content);
}

// Returns the raw bytes of path, so callers can compare exact layout rather than parsed values.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
}

// Each test runs LoadSettings and SaveSettings against its own QTemporaryDir, so no state passes
// from one test to the next.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // An empty directory loads the defaults, and saving them must produce exactly DefaultFile: the
    // same 23 keys in the same section and key order.
    void noFileGivesDefaultsAndSavesTheWrittenKeys()
    {
        QTemporaryDir dir;
        Session s;
        LoadSettings(dir.path(), s);
        QCOMPARE(s.UiLanguage, QString("CN"));
        QCOMPARE(s.ConfigPath, QString("Com"));
        QCOMPARE(s.ComPort, 1);
        QCOMPARE(s.BaudIndex, 9);
        QCOMPARE(s.HeartOn, false);
        QCOMPARE(s.ServerIp1, QString("localhost"));
        QCOMPARE(s.ServerIp2, QString("127.0.0.1"));
        QCOMPARE(s.CodePage, QString("GBK"));
        QVERIFY(SaveSettings(dir.path(), s));
        // The comparison is byte for byte, so reordering the keys or sections that SaveSettings
        // writes breaks this test even when every value is right.
        QCOMPARE(readAll(SettingsFilePath(dir.path())), DefaultFile);
        QCOMPARE(readAll(SettingsFilePath(dir.path())).count('='), 23);
        ProfileFile f(SettingsFilePath(dir.path()));
        // These keys exist in the format, and loadedValues reads some of them, but a save from
        // defaults must not create any of them.
        for (const auto &readOnly : {std::pair{"Ver", "CEO"}, {"Ver", "Ori"}, {"info", "CO"}, {"Program", "Protect"},
                                     {"Program", "ShowCMD"}, {"Program", "SearchInterval"}, {"Network", "ServerIP"},
                                     {"Program", "CodePage"}, {"Local", "LocalUDPPort"}})
            QVERIFY2(!f.contains(readOnly.first, readOnly.second), readOnly.second);
    }

    // Each row writes one key, runs a load and a save, and reads the key back, so a row shows the
    // value after it has been corrected on load.
    void corrections_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        // readString is given an empty default, so a key that the save left out reads back as ""
        // rather than as a stale value.
        QTest::addColumn<QString>("writtenBack"); // "" = the key is not written
        QTest::newRow("unknown path is Com") << QByteArray("[Network]\nCommunicationType=Serial\n")
                                             << "Network" << "CommunicationType" << "Com";
        // An Interval of 2 is raised to the least allowed value, 5, and the raised value is what
        // gets saved.
        QTest::newRow("heartbeat at least 5") << QByteArray("[Heart]\nInterval=2\n") << "Heart" << "Interval" << "5";
        QTest::newRow("online check at least 5") << QByteArray("[CheckOnLine]\nInterval=3\n")
                                                 << "CheckOnLine" << "Interval" << "5";
        // BLHeart=7 loads as true and is written back as 1, so the saved file holds only 0 or 1.
        QTest::newRow("any nonzero flag is true") << QByteArray("[Heart]\nBLHeart=7\n") << "Heart" << "BLHeart" << "1";
        QTest::newRow("unreadable integer is default") << QByteArray("[info]\nCOM=three\n") << "info" << "COM" << "1";
        // SearchInterval is not among the written keys, so the save leaves the file's 50 in place
        // even though loading raises it to 100 ms.
        QTest::newRow("search interval not rewritten") << QByteArray("[Program]\nSearchInterval=50\n")
                                                       << "Program" << "SearchInterval" << "50";
        // The section and key are lower case in the file, yet WiFi is still loaded and reads back
        // under the mixed-case names.
        QTest::newRow("WiFi kept") << QByteArray("[network]\ncommunicationtype=WiFi\n")
                                   << "Network" << "CommunicationType" << "WiFi";
    }
    void corrections()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, writtenBack);
        QTemporaryDir dir;
        writeConfig(dir, content);
        Session s;
        LoadSettings(dir.path(), s);
        QVERIFY(SaveSettings(dir.path(), s));
        QCOMPARE(ProfileFile(SettingsFilePath(dir.path())).readString(section, key, ""), writtenBack);
    }

    // Interval 2 becomes 5, BLHeart 7 becomes true, SearchInterval 50 becomes 100 ms and the path
    // named Network gives index 2.
    void loadedValues()
    {
        QTemporaryDir dir;
        writeConfig(dir, "[Heart]\nInterval=2\nBLHeart=7\n[Program]\nSearchInterval=50\nShowCMD=1\n"
                         "CodePage=Big5\n[Network]\nCommunicationType=Network\n"
                         "[Ports]\nCOM1=/dev/pts/7\ncom12 = /dev/serial/by-id/usb-x\nCOMx=/dev/null\n");
        Session s;
        LoadSettings(dir.path(), s);
        QCOMPARE(s.HeartPeriod, 5);
        QVERIFY(s.HeartOn);
        QCOMPARE(s.SearchIntervalMs, 100);
        QVERIFY(s.ShowCodes);
        QCOMPARE(s.CodePage, QString("Big5"));
        QCOMPARE(s.ConfigPathIndex, 2);
        // In [Ports], COM1 and "com12 = ..." (lower case, with spaces around the '=') both map to
        // port numbers; COMx has no number and is dropped, so two entries remain.
        QCOMPARE(s.PortPaths.size(), 2);
        QCOMPARE(s.PortPaths.value(1), QString("/dev/pts/7"));
        QCOMPARE(s.PortPaths.value(12), QString("/dev/serial/by-id/usb-x"));
    }

    // FirstCom is written from SmsModemMode on each save; the default of -1 shows that the key
    // really exists in the file.
    void firstComFollowsTheDeviceType()
    {
        QTemporaryDir dir;
        Session s;
        s.SmsModemMode = 1;
        QVERIFY(SaveSettings(dir.path(), s));
        QCOMPARE(ProfileFile(SettingsFilePath(dir.path())).readInt("Program", "FirstCom", -1), 1);
        s.SmsModemMode = 0;
        QVERIFY(SaveSettings(dir.path(), s));
        QCOMPARE(ProfileFile(SettingsFilePath(dir.path())).readInt("Program", "FirstCom", -1), 0);
    }

    // The save rewrites its own keys, here COM=4, and keeps keys it never writes, such as Ver/CEO
    // and Program/ShowCMD, with their values.
    void saveKeepsHandEditedKeys()
    {
        QTemporaryDir dir;
        writeConfig(dir, "[Ver]\nCEO=EN\n[Program]\nShowCMD=1\n");
        Session s;
        LoadSettings(dir.path(), s);
        s.ComPort = 4;
        QVERIFY(SaveSettings(dir.path(), s));
        ProfileFile f(SettingsFilePath(dir.path()));
        QCOMPARE(f.readString("Ver", "CEO", ""), QString("EN"));
        QCOMPARE(f.readInt("Program", "ShowCMD", 0), 1);
        QCOMPARE(f.readInt("info", "COM", 0), 4);
    }

    // SaveConfigPath writes only these three Network keys, in this order, and no other section.
    void configPathDialogKeys()
    {
        QTemporaryDir dir;
        Session s;
        s.ConfigPath = "WiFi";
        s.WiFiIp = "10.0.0.9";
        QVERIFY(SaveConfigPath(dir.path(), s));
        ProfileFile f(SettingsFilePath(dir.path()));
        QCOMPARE(f.keys("Network"), QStringList({"CommunicationType", "WiFiServerIP", "WiFiTCPPort"}));
        QCOMPARE(f.readString("Network", "WiFiServerIP", ""), QString("10.0.0.9"));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
