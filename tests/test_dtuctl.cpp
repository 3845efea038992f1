// dtuctl as a script sees it: what it prints and how it exits, against dtu-sim.
#include "pages/page_controls.h"
#include "protocol/comm_fun.h"
#include "pty_pair.h"
#include "program_run.h"
#include "sim_process.h"
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>

namespace {
// "Name" of every field the pages of tabs hold, in the pages' order.
QStringList fieldNames(const QStringList &tabs)
{
    // The order follows ParameterPages, not the order of tabs. tabs only selects which pages
    // count.
    QStringList names;
    for (const PageTable &page : ParameterPages())
        if (tabs.contains(page.tab))
            for (const ControlRow &row : page.rows)
                if (row.holdsValue() || row.kind == ControlKind::Check)
                    names << row.name;
    return names;
}

QStringList namesOf(const QList<QByteArray> &lines)
{
    QStringList names;
    for (const QByteArray &line : lines)
        names << QString::fromUtf8(line.left(line.indexOf('=')));
    return names;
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
    void readPrintsTheFields_data();
    void readPrintsTheFields();
    void readKeepsEachFieldOnOneLine();
    void readNoAnswerInTime();
    void readLinkFailure();
};

void TestDtuctl::initTestCase()
{
    // Stops the run if the dtuctl binary cannot be located.
    QVERIFY2(!SimProcess::Program("dtuctl").isEmpty(), "DTU_BIN_DIR is not set");
}

void TestDtuctl::searchFinds_data()
{
    QTest::addColumn<QStringList>("simArguments");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("out");

    // By default search prints only the part in parentheses, so "V1.0(HW2)" becomes "HW2". With
    // --factory it prints the whole text.
    const QStringList versions = {"--hardware", "V1.0(HW2)", "--software", "V3.1(SW5)"};
    QTest::newRow("DTU") << versions << QStringList{} << QByteArray("Hardware: HW2\nSoftware: SW5\n");
    QTest::newRow("DTU, whole texts") << versions << QStringList{"--factory"}
                                      << QByteArray("Hardware: V1.0(HW2)\nSoftware: V3.1(SW5)\n");
    // dtu-sim must run as an SMS modem and dtuctl must be told so. Without the flag on dtuctl the
    // search goes unanswered, as noAnswerInTime shows.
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
    const ProgramRun r = dtuctl(QStringList{"--port", sim.path()} + options + QStringList{"search"});
    QCOMPARE(r.exitCode, 0);
    QTEST(r.out, "out");
    QCOMPARE(r.err, QByteArray());
}

void TestDtuctl::noAnswerInTime()
{
    SimProcess sim({"--sms-modem"}); // does not answer a DTU search
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    // The error repeats the timeout as given, 1.5, in the "no answer within" text.
    const ProgramRun r = dtuctl({"--port", sim.path(), "--timeout", "1.5", "search"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY(r.err.contains("no answer within 1.5 s"));
}

void TestDtuctl::invalidInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("says");
    // Every row exits with 3 and prints nothing on stdout. The error must name the offending word
    // or option.
    QTest::newRow("no command") << QStringList{"--port", "/dev/null"} << QByteArray("no command");
    QTest::newRow("unknown command") << QStringList{"--port", "/dev/null", "reboot"} << QByteArray("unknown command");
    QTest::newRow("two commands") << QStringList{"--port", "/dev/null", "search", "search"} << QByteArray("one command");
    QTest::newRow("no port") << QStringList{"search"} << QByteArray("--port");
    // 14400 is a number but not one of the accepted baud rates.
    QTest::newRow("baud not listed") << QStringList{"--port", "/dev/null", "--baud", "14400", "search"} << QByteArray("14400");
    QTest::newRow("baud not a number") << QStringList{"--port", "/dev/null", "--baud", "fast", "search"} << QByteArray("fast");
    QTest::newRow("timeout not a number") << QStringList{"--port", "/dev/null", "--timeout", "soon", "search"} << QByteArray("soon");
    // A timeout of zero is refused, and the error quotes it as "--timeout 0".
    QTest::newRow("timeout zero") << QStringList{"--port", "/dev/null", "--timeout", "0", "search"} << QByteArray("--timeout 0");
    QTest::newRow("unknown option") << QStringList{"--port", "/dev/null", "--colour", "search"} << QByteArray("colour");
}

void TestDtuctl::invalidInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, says);
    const ProgramRun r = dtuctl(arguments);
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.contains(says), r.err.constData());
    QVERIFY(r.out.isEmpty());
}

void TestDtuctl::linkFailure()
{
    // A port path that cannot be opened ends with 4 (link failure), with the same open-failure
    // text the serial link reports.
    const ProgramRun r = dtuctl({"--port", "/dev/no-such-tty", "--timeout", "5", "search"});
    QCOMPARE(r.exitCode, 4);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains("Open the COM port fail or the COM port be used or not exist!"), r.err.constData());
}

void TestDtuctl::helpAndVersion()
{
    const ProgramRun help = dtuctl({"--help"});
    QCOMPARE(help.exitCode, 0);
    // The help text must list each exit code with its meaning, both commands and the two main
    // options.
    for (const char *line : {"0  done", "1  no answer in time", "2  refused by the device", "3  invalid input",
                             "4  link failure", "search", "read", "--port", "--timeout"})
        QVERIFY2(help.out.contains(line), line);
    const ProgramRun version = dtuctl({"--version"});
    QCOMPARE(version.exitCode, 0);
    // DTU_VERSION is a string macro pasted into the expected line at compile time.
    QCOMPARE(version.out, QByteArray("dtuctl " DTU_VERSION "\n"));
}

void TestDtuctl::readPrintsTheFields_data()
{
    QTest::addColumn<bool>("smsModem");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("lines");

    // The tabs a DTU read covers. The SMS-modem row uses its own three tabs.
    const QStringList dtuTabs = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet8", "TabSheet7",
                                 "TabSheet9", "TabSheet10", "TabSheet11"};
    QTest::newRow("DTU") << false << dtuTabs
                         << QStringList{"Edit1=05597955001", "Edit16=cmnet", "ComboBox8=10", "ComboBox6=1",
                                        "ComboBox26=-1", "CheckBox4=0", "Edit54=", "Edit90=mqtt.example.com",
                                        "DateTimePicker1=17:27:24", "Edit23=580417"};
    QTest::newRow("SMS modem") << true << QStringList{"TabSheet6", "TabSheet4", "TabSheet5"}
                               << QStringList{"Edit42=输入2低", "ComboBox_8=9", "Edit_12=13900000001",
                                              "ComboBox_5=1", "CheckBox3=1", "Edit24=13912345601"};
}

// Every field of the device type's pages, once, in the pages' order, the values
// as read: no labels, no buttons, no other pages.
void TestDtuctl::readPrintsTheFields()
{
    QFETCH(bool, smsModem);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, lines);
    const QStringList type = smsModem ? QStringList{"--sms-modem"} : QStringList{};
    SimProcess sim(type);
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    const ProgramRun r = dtuctl(QStringList{"--port", sim.path()} + type + QStringList{"read"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());
    QVERIFY(r.out.endsWith('\n'));
    // The trailing newline is dropped first, so the split yields no empty last line.
    const QList<QByteArray> out = r.out.chopped(1).split('\n');
    // Compares names in order, so a missing, repeated or extra field fails here.
    QCOMPARE(namesOf(out), fieldNames(tabs));
    for (const QString &line : lines)
        QVERIFY2(out.contains(line.toUtf8()), qPrintable(line));
}

void TestDtuctl::readKeepsEachFieldOnOneLine()
{
    QTemporaryFile items;
    QVERIFY(items.open());
    // Memo3's value holds CR, LF, a backslash and the control byte 0x01. Edit97's value is GBK
    // text.
    items.write("57 08 61 0D 0A 62 5C 63 01 64 # Memo3: a CR LF b \\ c 0x01 d\n"
                "5D 02 D6 D0                   # Edit97: GBK text\n");
    items.close();
    SimProcess sim({"--items", items.fileName()});
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    const ProgramRun r = dtuctl({"--port", sim.path(), "read"});
    QCOMPARE(r.exitCode, 0);
    // CR and LF print as \r and \n, the backslash is doubled, and 0x01 prints as \x01, so the
    // field stays on one line.
    QVERIFY2(r.out.contains("\nMemo3=a\\r\\nb\\\\c\\x01d\n"), r.out.constData());
    QVERIFY2(r.out.contains("\nEdit97=中\n"), r.out.constData()); // GBK in, UTF-8 out
}

void TestDtuctl::readNoAnswerInTime()
{
    // A pseudo-terminal nobody answers on.
    PtyPair silent;
    QVERIFY(silent.isValid());
    const ProgramRun r = dtuctl({"--port", silent.path(), "--timeout", "1", "read"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains("no answer within 1 s"), r.err.constData());
    // dtuctl sent the read request exactly once before giving up, with nothing else on the line.
    QCOMPARE(TCommFun::BytesToHex(silent.readAvailable()), QByteArray("7B9400007C"));
}

void TestDtuctl::readLinkFailure()
{
    const ProgramRun r = dtuctl({"--port", "/dev/no-such-tty", "--timeout", "5", "read"});
    QCOMPARE(r.exitCode, 4);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains("Open the COM port fail or the COM port be used or not exist!"), r.err.constData());
}

QTEST_GUILESS_MAIN(TestDtuctl)
#include "test_dtuctl.moc"
