// dtuctl save and load on a production line: parameter files against dtu-sim.
#include "platform/profile_file.h"
#include "program_run.h"
#include "sim_process.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {
// The "Name=value" lines a read of the device prints.
QList<QByteArray> readDevice(const SimProcess &sim)
{
    // Runs a plain read against the simulator. A failed run gives an empty list, so the callers'
    // contains() checks fail instead of matching part of an error's output.
    const ProgramRun r = dtuctl({"--port", sim.path(), "read"});
    return r.exitCode == 0 ? r.out.split('\n') : QList<QByteArray>{};
}

// Returns an empty array when the file cannot be opened, so a comparison with the expected bytes
// fails rather than stopping the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The device's own set saved into dir/name.
QString savedFile(const SimProcess &sim, const QTemporaryDir &dir, const QString &name)
{
    // dtuctl save prints the path it really wrote, which can differ from the one asked for
    // ("site1.txt" becomes "site1.ini"). The printed path is trimmed of its newline. A failed save
    // gives an empty string, which callers check.
    const ProgramRun r = dtuctl({"--port", sim.path(), "save", dir.filePath(name)});
    return r.exitCode == 0 ? QString::fromUtf8(r.out).trimmed() : QString();
}

// Sets section/key=value pairs in a file.
bool edit(const QString &path, const QList<QStringList> &changes)
{
    // Each change must hold section, key and value in that order. All changes go into one
    // ProfileFile and are written by a single save, whose result is returned for the caller to
    // verify.
    ProfileFile f(path);
    for (const QStringList &c : changes)
        f.setString(c.at(0), c.at(1), c.at(2));
    return f.save();
}
} // namespace

// Drives the dtuctl binary against a dtu-sim device. Each test starts its own simulator and
// temporary directory, so no device state carries from one test to the next.
class TestDtuctlFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void saveWritesTheDevicesValues();
    void loadWritesTheFile_data();
    void loadWritesTheFile();
    void loadRefusesFiles_data();
    void loadRefusesFiles();
    void loadStopsAtAFailedCheck();
    void saveIntoReadOnlyFile();
    void arguments_data();
    void arguments();
};

void TestDtuctlFiles::initTestCase()
{
    // Stops the whole run at once when the dtuctl binary cannot be found, instead of failing every
    // test separately.
    QVERIFY2(!SimProcess::Program("dtuctl").isEmpty(), "DTU_BIN_DIR is not set");
}

void TestDtuctlFiles::saveWritesTheDevicesValues()
{
    SimProcess sim;
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    QTemporaryDir dir;
    const QString path = savedFile(sim, dir, "site1.txt");
    QCOMPARE(path, dir.filePath("site1.ini")); // printed: the name actually written
    // The name that was asked for must not be created next to the one that was written.
    QVERIFY(!QFile::exists(dir.filePath("site1.txt")));
    ProfileFile f(path);
    // QStringList comparison checks order, so the sections must be written in exactly this order.
    QCOMPARE(f.sections(), QStringList({"LocalParameters", "APNParameters", "COMParameters", "MQTTParameters",
                                        "HTTPParameters"}));
    QCOMPARE(f.readString("LocalParameters", "GPRSID", ""), QString("05597955001"));
    QCOMPARE(f.readString("COMParameters", "BaudRate", ""), QString("10"));
    QCOMPARE(f.readString("MQTTParameters", "Password", ""), QString("dtu-secret"));
    QCOMPARE(f.readString("HTTPParameters", "Timeout", ""), QString("10"));
}

void TestDtuctlFiles::loadWritesTheFile_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QByteArrayList>("expected");
    // Under TCP the MQTT pages are not written: the device keeps its topic.
    QTest::newRow("TCP") << "1" << QByteArrayList{"Edit1=05597955777", "Edit16=internet", "ComboBox8=5",
                                                  "ComboBox6=1", "Memo3=dtu/05597955001/down"};
    // The data rows show the file-to-device mapping: GPRSID is Edit1, APN is Edit16,
    // NetworkProtocol is ComboBox6, BaudRate is ComboBox8, SubscribeTopic is Memo3 and Password is
    // Edit94.
    QTest::newRow("MQTT") << "2" << QByteArrayList{"Edit1=05597955777", "Edit16=internet", "ComboBox6=2",
                                                   "Memo3=site/up", "Edit94=pw2"};
}

void TestDtuctlFiles::loadWritesTheFile()
{
    QFETCH(QString, protocol);
    QFETCH(QByteArrayList, expected);
    SimProcess sim;
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    QTemporaryDir dir;
    const QString path = savedFile(sim, dir, "site1.ini");
    QVERIFY(!path.isEmpty());
    QVERIFY(edit(path, {{"LocalParameters", "GPRSID", "05597955777"}, {"APNParameters", "APN", "internet"},
                        {"APNParameters", "NetworkProtocol", protocol}, {"COMParameters", "BaudRate", "5"},
                        {"MQTTParameters", "SubscribeTopic", "site/up"}, {"MQTTParameters", "Password", "pw2"}}));
    const ProgramRun r = dtuctl({"--port", sim.path(), "load", path});
    QCOMPARE(r.exitCode, 0);
    // A successful load prints nothing on stdout.
    QCOMPARE(r.out, QByteArray());
    const QList<QByteArray> lines = readDevice(sim);
    for (const QByteArray &line : expected)
        QVERIFY2(lines.contains(line), line.constData());
    QVERIFY(lines.contains("Edit23=580417")); // a field of the page the file does not hold
}

void TestDtuctlFiles::loadRefusesFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // "-" = no file; "-fifo", "-zero", "-huge": no regular file of sane size
    QTest::addColumn<QByteArray>("says");
    // Missing, FIFO, endless and oversized inputs all produce the same refusal text.
    QTest::newRow("missing") << QByteArray("-") << QByteArray("is not a parameter file: it cannot be read!");
    QTest::newRow("named pipe") << QByteArray("-fifo") << QByteArray("is not a parameter file: it cannot be read!");
    QTest::newRow("link to /dev/zero") << QByteArray("-zero") << QByteArray("is not a parameter file: it cannot be read!");
    QTest::newRow("huge file") << QByteArray("-huge") << QByteArray("is not a parameter file: it cannot be read!");
    QTest::newRow("empty") << QByteArray() << QByteArray("has no [LocalParameters] section");
    QTest::newRow("noise") << QByteArray("\x01\xff\xfe junk\n[\n=x\n") << QByteArray("it holds binary data");
    // The length is given explicitly because the literal holds NUL bytes that a plain C-string
    // constructor would stop at: 18 + 16 + 16 header bytes plus two NULs make 52.
    QTest::newRow("binary with the sections") << QByteArray("[LocalParameters]\n[APNParameters]\n[COMParameters]\n\0\0", 52)
                                              << QByteArray("it holds binary data");
    QTest::newRow("no serial section")
        << QByteArray("[LocalParameters]\nGPRSID=1\n[APNParameters]\nAPN=x\n") << QByteArray("no [COMParameters]");
}

void TestDtuctlFiles::loadRefusesFiles()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    // The sentinel contents choose how the path is made. "-" creates nothing, so the path does not
    // exist.
    if (content == "-fifo") {
        // Without a writer, opening a FIFO for reading blocks, so this row expects dtuctl to
        // refuse the path rather than wait on it.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (content == "-zero") {
        QVERIFY(QFile::link("/dev/zero", path));
    } else if (content == "-huge") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 3 << 30 is 3221225472 bytes (3 GiB).
        QVERIFY(f.resize(qint64(3) << 30)); // sparse: no disk is spent
    } else if (content != "-") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // --verbose makes the simulator log each received chunk as an "rx " line, which the final
    // check looks for.
    SimProcess sim({"--verbose"});
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    const ProgramRun r = dtuctl({"--port", sim.path(), "load", path});
    QCOMPARE(r.exitCode, 3);
    QFETCH(QByteArray, says);
    QVERIFY2(r.err.contains(says), r.err.constData());
    QVERIFY(r.out.isEmpty());
    // Gives any stray bytes time to reach the simulator's log before the log is checked.
    QTest::qWait(200);
    QVERIFY(!sim.log().contains("rx ")); // nothing reached the device
}

void TestDtuctlFiles::loadStopsAtAFailedCheck()
{
    SimProcess sim;
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    QTemporaryDir dir;
    const QString path = savedFile(sim, dir, "site1.ini");
    // GPRSID is changed too. If the valid local page were written alone, Edit1 would read
    // 05597955777 afterwards.
    QVERIFY(edit(path, {{"LocalParameters", "GPRSID", "05597955777"}, {"APNParameters", "APN", ""}}));
    const ProgramRun r = dtuctl({"--port", sim.path(), "load", path});
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.contains("APN can not be null!"), r.err.constData());
    const QList<QByteArray> lines = readDevice(sim);
    QVERIFY(lines.contains("Edit1=05597955001")); // set-all sends nothing when one page fails
    // cmnet is the APN the simulator starts with.
    QVERIFY(lines.contains("Edit16=cmnet"));
}

void TestDtuctlFiles::saveIntoReadOnlyFile()
{
    SimProcess sim;
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    QTemporaryDir dir;
    const QString path = dir.filePath("old.ini");
    // The CRLF line endings and the extra [Mine] section make the byte comparison below show that
    // nothing at all was rewritten.
    const QByteArray old = "[LocalParameters]\r\nGPRSID=12345678901\r\n[Mine]\r\nx=1\r\n";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const ProgramRun r = dtuctl({"--port", sim.path(), "save", path});
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.contains("Unable to write to " + path.toUtf8()), r.err.constData());
    QVERIFY(r.out.isEmpty());
    // The content must be identical byte for byte, not just equal in value.
    QCOMPARE(readAll(path), old);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void TestDtuctlFiles::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("says");
    // Every row names /dev/null as the port. Only the exit code 3 and the message are checked.
    QTest::newRow("save without a file") << QStringList{"--port", "/dev/null", "save"} << QByteArray("save needs one FILE");
    QTest::newRow("load with two files") << QStringList{"--port", "/dev/null", "load", "a", "b"}
                                         << QByteArray("load needs one FILE");
    QTest::newRow("SMS modem, next ID") << QStringList{"--port", "/dev/null", "--sms-modem", "load", "a.ini", "--next-id"}
                                        << QByteArray("do not go with --sms-modem");
}

void TestDtuctlFiles::arguments()
{
    QFETCH(QStringList, arguments);
    const ProgramRun r = dtuctl(arguments);
    QCOMPARE(r.exitCode, 3);
    QFETCH(QByteArray, says);
    QVERIFY2(r.err.contains(says), r.err.constData());
}

QTEST_GUILESS_MAIN(TestDtuctlFiles)
#include "test_dtuctl_files.moc"
