// What a write sends, seen from the device: the SMS-Modem pages' round trip, nothing
// but the read request when any check refuses, the dry run, the verify read and
// the next batch ID of load, all against dtu-sim over a pseudo-terminal.
#include "platform/profile_file.h"
#include "protocol/comm_fun.h"
#include "program_run.h"
#include "sim_process.h"
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct Frame {
    quint8 code;
    QByteArray payload;
};

// The direct frames 7B code length(2) payload 7C the simulator received, from its
// --verbose log ("dtu-sim: rx 7B 94 ..."), however the bytes were split in reads.
// The log is gathered until it has been quiet for a while (bounded).
QList<Frame> receivedFrames(SimProcess &sim)
{
    QByteArray log;
    for (int quiet = 0, i = 0; quiet < 5 && i < 100; ++i) {
        QTest::qWait(50);
        const QByteArray more = sim.log();
        quiet = more.isEmpty() ? quiet + 1 : 0;
        log += more;
    }
    QByteArray bytes;
    for (const QByteArray &line : log.split('\n'))
        if (line.startsWith("dtu-sim: rx "))
            bytes += TCommFun::HexToBytes(line.mid(12).replace(' ', ""));
    QList<Frame> frames;
    for (qsizetype at = 0; at + 4 < bytes.size();) {
        const int length = quint8(bytes.at(at + 2)) * 256 + quint8(bytes.at(at + 3));
        if (bytes.at(at) != 0x7B || at + 4 + length >= bytes.size())
            break;
        frames.append({quint8(bytes.at(at + 1)), bytes.mid(at + 4, length)});
        at += 5 + length;
    }
    return frames;
}

// A block's items by identifier, in order.
QList<QPair<int, QByteArray>> items(const QByteArray &block)
{
    QList<QPair<int, QByteArray>> out;
    for (qsizetype at = 0; at + 1 < block.size(); at += 2 + quint8(block.at(at + 1)))
        out.append({quint8(block.at(at)), block.mid(at + 2, quint8(block.at(at + 1)))});
    return out;
}

QByteArray printedItems(const QStringList &simArguments)
{
    QProcess p;
    p.start(SimProcess::Program(QStringLiteral("dtu-sim")), simArguments + QStringList{"--print-items"});
    if (!p.waitForFinished(10000))
        return {};
    return TCommFun::HexToBytes(p.readAllStandardOutput().replace(' ', "").replace('\n', ""));
}

QList<QByteArray> readDevice(const SimProcess &sim, const QStringList &type = {})
{
    const ProgramRun r = dtuctl(QStringList{"--port", sim.path()} + type + QStringList{"read"});
    return r.exitCode == 0 ? r.out.split('\n') : QList<QByteArray>{};
}

const QByteArray ReadRequest("\x94", 1);
} // namespace

class TestDtuctlWrites : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void smsModemRoundTrip();
    void smsModemRefusesWhatCannotTravel();
    void smsModemSaveAndLoad();
    void anyRefusalSendsNothing_data();
    void anyRefusalSendsNothing();
    void dryRunSendsOnlyTheRead();
    void verifyCatchesADeviceThatForgets();
    void loadNextId();
};

void TestDtuctlWrites::initTestCase()
{
    QVERIFY2(!SimProcess::Program("dtuctl").isEmpty(), "DTU_BIN_DIR is not set");
}

// One field changed per Set button: each block holds that item with its new value
// and every other item exactly as the modem sent it; together the three blocks
// carry exactly the identifiers the read brought, so no DTU identifier goes out.
void TestDtuctlWrites::smsModemRoundTrip()
{
    const QByteArray factory = printedItems({"--sms-modem"});
    QVERIFY(!factory.isEmpty());
    QMap<int, QByteArray> held;
    for (const auto &item : items(factory))
        held.insert(item.first, item.second);

    SimProcess sim({"--sms-modem", "--verbose"});
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    const ProgramRun r = dtuctl({"--port", sim.path(), "--sms-modem", "set", "Edit_1=44", "Edit25=13700000000",
                                 "ComboBox_22=0"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());

    const QMap<int, QByteArray> changed = {{0x23, "44"}, {0x51, "13700000000"}, {0x6B, QByteArray(1, 1)}};
    const QList<Frame> frames = receivedFrames(sim);
    QCOMPARE(frames.size(), 4);
    QCOMPARE(frames.first().code, quint8(0x94));
    QMap<int, QByteArray> written;
    for (const Frame &f : frames.mid(1)) {
        QCOMPARE(f.code, quint8(0x91));
        for (const auto &[id, value] : items(f.payload)) {
            QVERIFY2(!written.contains(id), qPrintable(QString::number(id, 16)));
            written.insert(id, value);
            QVERIFY2(held.contains(id), qPrintable(QStringLiteral("0x%1 was not read").arg(id, 2, 16)));
            QCOMPARE(value, changed.value(id, held.value(id)));
        }
    }
    QCOMPARE(written.keys(), held.keys());
    const QList<QByteArray> lines = readDevice(sim, {"--sms-modem"});
    QVERIFY(lines.contains("Edit_1=44"));
    QVERIFY(lines.contains("Edit25=13700000000"));
    QVERIFY(lines.contains("ComboBox_22=0"));
}

void TestDtuctlWrites::smsModemRefusesWhatCannotTravel()
{
    SimProcess sim({"--sms-modem", "--verbose"});
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    // The Output2 low message in UCS-2 with 64 characters needs 256 digits.
    const ProgramRun r = dtuctl({"--port", sim.path(), "--sms-modem", "set", "Edit_1=44",
                                 "Edit46=" + QString(64, QLatin1Char('x'))});
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.contains("is too long (64 characters), at most 63 characters"), r.err.constData());
    const QList<Frame> frames = receivedFrames(sim);
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first().code, quint8(0x94));
}

// An SMS modem's pages go to a file of their own sections and come back from it.
void TestDtuctlWrites::smsModemSaveAndLoad()
{
    SimProcess sim({"--sms-modem"});
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    QTemporaryDir dir;
    const QString path = dir.filePath("modem.ini");
    QCOMPARE(dtuctl({"--port", sim.path(), "--sms-modem", "save", path}).exitCode, 0);
    ProfileFile f(path);
    QCOMPARE(f.sections(), QStringList({"SMSModemParameters", "SMSModemNumbers", "SMSModemIOAlarm"}));
    QCOMPARE(f.readString("SMSModemParameters", "SIM", ""), QString("13800138000"));
    QCOMPARE(f.readString("SMSModemNumbers", "BackupNumber2", ""), QString("13912345602"));
    QCOMPARE(f.readString("SMSModemIOAlarm", "Input2LowMessage", ""), QString("输入2低"));
    f.setString("SMSModemNumbers", "BackupNumber3", "13912345603");
    f.setString("SMSModemIOAlarm", "Output1LowMessage", "门开");
    QVERIFY(f.save());

    const ProgramRun r = dtuctl({"--port", sim.path(), "--sms-modem", "load", path});
    QCOMPARE(r.exitCode, 0);
    const QList<QByteArray> lines = readDevice(sim, {"--sms-modem"});
    QVERIFY(lines.contains("Edit26=13912345603"));
    QVERIFY(lines.contains("Edit44=门开"));
    QVERIFY(lines.contains("Edit_2=13800138000"));

    // A DTU file is no SMS modem's file.
    const QString dtuFile = dir.filePath("dtu.ini");
    {
        ProfileFile d(dtuFile);
        d.setString("LocalParameters", "GPRSID", "05597955001");
        QVERIFY(d.save());
    }
    const ProgramRun refused = dtuctl({"--port", sim.path(), "--sms-modem", "load", dtuFile});
    QCOMPARE(refused.exitCode, 3);
    QVERIFY2(refused.err.contains("has no [SMSModemParameters] section"), refused.err.constData());
}

void TestDtuctlWrites::anyRefusalSendsNothing_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QByteArray>("says");
    QTest::newRow("set: the second page's check") << QStringList{"set", "Edit16=internet", "Edit90="}
                                                  << QByteArray("Server Address can not be null!");
    QTest::newRow("set: a value the last page cannot carry") << QStringList{"set", "Edit16=internet", "Edit100=70000"}
                                                             << QByteArray("at most 65535");
    QTest::newRow("load: the MQTT page of the file") << QStringList{"load"} << QByteArray("Server Address can not be null!");
}

// Every check runs and every block is built before the first write: the device
// sees the read request and nothing else, and keeps what it held.
void TestDtuctlWrites::anyRefusalSendsNothing()
{
    QFETCH(QStringList, command);
    SimProcess sim({"--verbose"});
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    QTemporaryDir dir;
    if (command == QStringList{"load"}) {
        const QString path = dir.filePath("site1.ini");
        QCOMPARE(dtuctl({"--port", sim.path(), "save", path}).exitCode, 0);
        ProfileFile f(path);
        f.setString("APNParameters", "APN", "internet");
        f.setString("APNParameters", "NetworkProtocol", "2"); // MQTT: its pages are written too
        f.setString("MQTTParameters", "ServerAddress", "");
        QVERIFY(f.save());
        command << path;
    }
    const ProgramRun r = dtuctl(QStringList{"--port", sim.path()} + command);
    QCOMPARE(r.exitCode, 3);
    QFETCH(QByteArray, says);
    QVERIFY2(r.err.contains(says), r.err.constData());
    const QList<Frame> frames = receivedFrames(sim);
    for (const Frame &f : frames)
        QVERIFY2(f.code == 0x94, "a write went out");
    QVERIFY(readDevice(sim).contains("Edit16=cmnet"));
}

void TestDtuctlWrites::dryRunSendsOnlyTheRead()
{
    SimProcess sim({"--verbose"});
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    const ProgramRun r = dtuctl({"--port", sim.path(), "set", "Edit16=internet", "Edit5=120", "--dry-run"});
    QCOMPARE(r.exitCode, 0);
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    QCOMPARE(lines.value(0), QByteArray("Edit5: 60 -> 120"));
    QCOMPARE(lines.value(1), QByteArray("Edit16: cmnet -> internet"));
    QCOMPARE(lines.size(), 4); // the two changes, then the local and the APN/server page writes
    QVERIFY(lines.value(2).startsWith("Send: 7B 91 "));
    QVERIFY(lines.value(3).startsWith("Send: 7B 91 "));
    QVERIFY(lines.value(3).contains(" 01 08 69 6E 74 65 72 6E 65 74 ")); // 0x01 "internet"
    QList<Frame> frames = receivedFrames(sim);
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first().code, quint8(0x94));

    // load: the file's values against the device's, set-all's frame.
    QTemporaryDir dir;
    const QString path = dir.filePath("site1.ini");
    QCOMPARE(dtuctl({"--port", sim.path(), "save", path}).exitCode, 0);
    ProfileFile f(path);
    f.setString("APNParameters", "APN", "internet");
    QVERIFY(f.save());
    receivedFrames(sim); // the save's read
    const ProgramRun load = dtuctl({"--port", sim.path(), "load", path, "--dry-run"});
    QCOMPARE(load.exitCode, 0);
    const QList<QByteArray> loadLines = load.out.trimmed().split('\n');
    QCOMPARE(loadLines.size(), 2);
    QCOMPARE(loadLines.value(0), QByteArray("Edit16: cmnet -> internet"));
    QVERIFY(loadLines.value(1).startsWith("Send: 7B 91 "));
    frames = receivedFrames(sim);
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first().code, quint8(0x94));
}

void TestDtuctlWrites::verifyCatchesADeviceThatForgets()
{
    for (const bool forgets : {false, true}) {
        SimProcess sim(forgets ? QStringList{"--forget-writes"} : QStringList{});
        QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
        const ProgramRun r = dtuctl({"--port", sim.path(), "set", "Edit16=internet", "Edit17=user", "--verify"});
        QCOMPARE(r.exitCode, forgets ? 2 : 0);
        if (forgets)
            QVERIFY2(r.err.contains("holds other values in Edit16, Edit17"), r.err.constData());
        else
            QCOMPARE(r.err, QByteArray());
    }
}

// load --next-id writes the file's ID (or --id) and prints the one after it.
void TestDtuctlWrites::loadNextId()
{
    SimProcess sim;
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    QTemporaryDir dir;
    const QString path = dir.filePath("line.ini");
    QCOMPARE(dtuctl({"--port", sim.path(), "save", path}).exitCode, 0);
    ProfileFile f(path);
    f.setString("LocalParameters", "GPRSID", "05597955009");
    QVERIFY(f.save());

    ProgramRun r = dtuctl({"--port", sim.path(), "load", path, "--next-id"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("05597955010\n"));
    QVERIFY(readDevice(sim).contains("Edit1=05597955009"));

    r = dtuctl({"--port", sim.path(), "load", path, "--next-id", "--id", "00000000099"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("00000000100\n"));
    QVERIFY(readDevice(sim).contains("Edit1=00000000099"));

    r = dtuctl({"--port", sim.path(), "load", path, "--id", "123"});
    QCOMPARE(r.exitCode, 3);
    QVERIFY(r.err.contains("11 digits"));
}

QTEST_GUILESS_MAIN(TestDtuctlWrites)
#include "test_dtuctl_writes.moc"
