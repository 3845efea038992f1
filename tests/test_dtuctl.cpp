// dtuctl as a script sees it: what it prints and how it exits, against dtu-sim.
#include "sim_process.h"
#include <QProcess>
#include <QTest>

namespace {
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run dtuctl(const QStringList &arguments)
{
    Run r;
    QProcess p;
    p.start(SimProcess::Program(QStringLiteral("dtuctl")), arguments);
    if (!p.waitForStarted(5000) || !p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(3000);
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}
} // namespace

class TestDtuctl : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void searchFinds_data();
    void searchFinds();
    void noAnswerInTime();
    void invalidInput_data();
    void invalidInput();
    void linkFailure();
    void helpAndVersion();
};

void TestDtuctl::initTestCase()
{
    QVERIFY2(!SimProcess::Program("dtuctl").isEmpty(), "DTU_BIN_DIR is not set");
}

void TestDtuctl::searchFinds_data()
{
    QTest::addColumn<QStringList>("simArguments");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("out");

    const QStringList versions = {"--hardware", "V1.0(HW2)", "--software", "V3.1(SW5)"};
    QTest::newRow("DTU") << versions << QStringList{} << QByteArray("Hardware: HW2\nSoftware: SW5\n");
    QTest::newRow("DTU, whole texts") << versions << QStringList{"--factory"}
                                      << QByteArray("Hardware: V1.0(HW2)\nSoftware: V3.1(SW5)\n");
    QTest::newRow("SMS modem") << versions + QStringList{"--sms-modem"} << QStringList{"--sms-modem"}
                               << QByteArray("Hardware: HW2\nSoftware: SW5\n");
    QTest::newRow("other baud rate") << versions << QStringList{"--baud", "9600"}
                                     << QByteArray("Hardware: HW2\nSoftware: SW5\n");
}

void TestDtuctl::searchFinds()
{
    QFETCH(QStringList, simArguments);
    QFETCH(QStringList, options);
    SimProcess sim(simArguments);
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    const Run r = dtuctl(QStringList{"--port", sim.path()} + options + QStringList{"search"});
    QCOMPARE(r.exitCode, 0);
    QTEST(r.out, "out");
    QCOMPARE(r.err, QByteArray());
}

void TestDtuctl::noAnswerInTime()
{
    SimProcess sim({"--sms-modem"}); // does not answer a DTU search
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    const Run r = dtuctl({"--port", sim.path(), "--timeout", "1.5", "search"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY(r.err.contains("no answer within 1.5 s"));
}

void TestDtuctl::invalidInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("says");
    QTest::newRow("no command") << QStringList{"--port", "/dev/null"} << QByteArray("no command");
    QTest::newRow("unknown command") << QStringList{"--port", "/dev/null", "reboot"} << QByteArray("unknown command");
    QTest::newRow("two commands") << QStringList{"--port", "/dev/null", "search", "search"} << QByteArray("one command");
    QTest::newRow("no port") << QStringList{"search"} << QByteArray("--port");
    QTest::newRow("baud not listed") << QStringList{"--port", "/dev/null", "--baud", "14400", "search"} << QByteArray("14400");
    QTest::newRow("baud not a number") << QStringList{"--port", "/dev/null", "--baud", "fast", "search"} << QByteArray("fast");
    QTest::newRow("timeout not a number") << QStringList{"--port", "/dev/null", "--timeout", "soon", "search"} << QByteArray("soon");
    QTest::newRow("timeout zero") << QStringList{"--port", "/dev/null", "--timeout", "0", "search"} << QByteArray("--timeout 0");
    QTest::newRow("unknown option") << QStringList{"--port", "/dev/null", "--colour", "search"} << QByteArray("colour");
}

void TestDtuctl::invalidInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, says);
    const Run r = dtuctl(arguments);
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.contains(says), r.err.constData());
    QVERIFY(r.out.isEmpty());
}

void TestDtuctl::linkFailure()
{
    const Run r = dtuctl({"--port", "/dev/no-such-tty", "--timeout", "5", "search"});
    QCOMPARE(r.exitCode, 4);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains("Open the COM port fail or the COM port be used or not exist!"), r.err.constData());
}

void TestDtuctl::helpAndVersion()
{
    const Run help = dtuctl({"--help"});
    QCOMPARE(help.exitCode, 0);
    for (const char *line : {"0  done", "1  no answer in time", "2  refused by the device", "3  invalid input",
                             "4  link failure", "search", "--port", "--timeout"})
        QVERIFY2(help.out.contains(line), line);
    const Run version = dtuctl({"--version"});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QByteArray("dtuctl " DTU_VERSION "\n"));
}

QTEST_GUILESS_MAIN(TestDtuctl)
#include "test_dtuctl.moc"
