// dtuctl against devices whose replies arrive in pieces or stop half-way, on the
// serial port, over WiFi and through the relay server: pieces make the same
// values as a whole reply; a cut reply fails with exit 1 and prints no value.
// The commands that wait for a confirmation (restart, factory restore, mode) read
// it through the dispatcher.
#include "program_run.h"
#include "sim_process.h"
#include <QTest>

namespace {
// Passed to the WiFi and relay simulators with --id, and to dtuctl as --target when going through
// the relay.
const QString DeviceId = QStringLiteral("05597955001");

// A device on a path; the dtuctl options that reach it.
struct Device {
    std::unique_ptr<SimProcess> relay;
    std::unique_ptr<SimProcess> sim;
    QStringList options;

    Device(const QString &path, const QStringList &shape)
    {
        if (path == QLatin1String("Com")) {
            sim = std::make_unique<SimProcess>(shape);
            options = {QStringLiteral("--port"), sim->path()};
        } else if (path == QLatin1String("WiFi")) {
            // With --wifi-port 0 the simulator's path() is the port it listens on, which is joined
            // onto 127.0.0.1.
            sim = std::make_unique<SimProcess>(shape + QStringList{"--wifi-port", "0", "--id", DeviceId});
            options = {QStringLiteral("--wifi"), QStringLiteral("127.0.0.1:") + sim->path()};
        } else {
            // Any path other than Com or WiFi goes through the relay. The relay starts first
            // because the simulator must be told the relay's address.
            relay = std::make_unique<SimProcess>(QStringList{"--port", "0"}, QStringLiteral("dtu-relay"));
            const QString at = QStringLiteral("127.0.0.1:") + relay->path();
            sim = std::make_unique<SimProcess>(shape + QStringList{"--relay", at, "--id", DeviceId});
            options = {QStringLiteral("--relay"), at, QStringLiteral("--target"), DeviceId};
        }
    }
    // An empty path means that process did not start. The relay is only checked when one exists.
    bool ready() const { return !sim->path().isEmpty() && (!relay || !relay->path().isEmpty()); }
};

// Keeps only the "Name=value" lines, so status text does not affect the comparison.
QList<QByteArray> valueLines(const QByteArray &out)
{
    QList<QByteArray> lines;
    for (const QByteArray &line : out.split('\n'))
        if (line.contains('='))
            lines << line;
    return lines;
}
} // namespace

class TestDtuctlReplies : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readInPieces_data();
    void readInPieces();
    void confirmationsThroughTheDispatcher_data();
    void confirmationsThroughTheDispatcher();

private:
    // The reference read, taken from an unsplit serial device. Every split read must reproduce it
    // exactly.
    QList<QByteArray> whole_;
};

void TestDtuctlReplies::initTestCase()
{
    QVERIFY2(!SimProcess::Program("dtuctl").isEmpty(), "DTU_BIN_DIR is not set");
    Device device(QStringLiteral("Com"), {});
    QVERIFY(device.ready());
    const ProgramRun run = dtuctl(device.options + QStringList{"read"});
    QCOMPARE(run.exitCode, 0);
    whole_ = valueLines(run.out);
    // Makes sure the reference holds a full parameter set, not a short or empty read.
    QVERIFY(whole_.size() > 50);
}

void TestDtuctlReplies::readInPieces_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("shape");
    QTest::addColumn<int>("exitCode");
    // Makes two rows for each of the three paths: a reply split in two, and a reply cut off.
    for (const char *path : {"Com", "WiFi", "Relay"}) {
        // 300 ms: longer than the serial quiet gap, shorter than the reply wait.
        QTest::newRow(qPrintable(QStringLiteral("%1, two pieces 300 ms apart").arg(path)))
            << path << QStringList{"--split-replies", "300"} << 0;
        QTest::newRow(qPrintable(QStringLiteral("%1, stops half-way").arg(path)))
            << path << QStringList{"--cut-replies"} << 1;
    }
}

void TestDtuctlReplies::readInPieces()
{
    QFETCH(QString, path);
    QFETCH(QStringList, shape);
    QFETCH(int, exitCode);
    Device device(path, shape);
    QVERIFY(device.ready());
    const ProgramRun run = dtuctl(device.options + QStringList{"--timeout", "5", "read"});
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode == 0) {
        // Both the values and their order must match the whole reply.
        QCOMPARE(valueLines(run.out), whole_);
        return;
    }
    QVERIFY2(run.err.contains("Incomplete reply from the device"), run.err.constData());
    QVERIFY(valueLines(run.out).isEmpty());
    // A cut reply must not also report success.
    QVERIFY(!run.out.contains("Successfully"));
}

void TestDtuctlReplies::confirmationsThroughTheDispatcher_data()
{
    QTest::addColumn<QStringList>("simArguments");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("said"); // on stdout or stderr
    QTest::newRow("restart, confirmed in pieces") << QStringList{"--split-replies", "300"} << QStringList{"--verbose", "restart"} << 0
                                                  << QByteArray("Restar successfully!");
    // An empty expected text always matches, so for this row only the exit code is checked.
    QTest::newRow("factory restore, confirmed in pieces")
        << QStringList{"--split-replies", "300"} << QStringList{"--password", "Vovivoro", "factory"} << 0 << QByteArray();
    QTest::newRow("restart, confirmation cut") << QStringList{"--cut-replies"} << QStringList{"restart"} << 1
                                               << QByteArray("Incomplete reply from the device");
    QTest::newRow("SMS modem to work mode") << QStringList{"--sms-modem"} << QStringList{"--verbose", "--sms-modem", "mode", "work"} << 0
                                            << QByteArray("Change into work mode successfully!");
    QTest::newRow("SMS modem restart") << QStringList{"--sms-modem"} << QStringList{"--sms-modem", "restart"} << 0
                                       << QByteArray();
}

void TestDtuctlReplies::confirmationsThroughTheDispatcher()
{
    QFETCH(QStringList, simArguments);
    QFETCH(QStringList, command);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, said);
    Device device(QStringLiteral("Com"), simArguments);
    QVERIFY(device.ready());
    const ProgramRun run = dtuctl(device.options + QStringList{"--timeout", "5"} + command);
    // On failure, both streams are shown together.
    QVERIFY2(run.exitCode == exitCode, (run.out + run.err).constData());
    QVERIFY2((run.out + run.err).contains(said), (run.out + run.err).constData());
}

QTEST_GUILESS_MAIN(TestDtuctlReplies)
#include "test_dtuctl_replies.moc"
