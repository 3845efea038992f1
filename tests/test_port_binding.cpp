// Which device stands behind COMn, and how the dialog's line texts map to the
// port layer's codes and QSerialPort settings.
#include "links/line_settings.h"
#include "links/port_binding.h"
#include <QTest>

using Bound = QHash<int, QString>;
// Registers the QHash<int, QString> alias with the meta-type system, which QTest::addColumn and
// QFETCH need before a column can carry a Bound.
Q_DECLARE_METATYPE(Bound)

class TestPortBinding : public QObject {
    Q_OBJECT
private slots:
    void binding_data();
    void binding();
    void detectsOnlyWhenNeeded();
    void lineCodes_data();
    void lineCodes();
    void modeWord();
};

// Each row gives the hand bindings, the ports a scan would find, and the whole COM number to path
// map that should result.
void TestPortBinding::binding_data()
{
    QTest::addColumn<Bound>("configured");
    QTest::addColumn<QList<DetectedPort>>("detected");
    QTest::addColumn<Bound>("expected"); // ports not listed must be unbound

    // The ports are listed out of order on purpose, so the rows that use them check the sorting
    // rather than the input order.
    const QList<DetectedPort> mixed = {
        {"/dev/ttyS1", ""}, {"/dev/ttyUSB10", ""}, {"/dev/ttyS0", ""}, {"/dev/ttyACM0", ""}, {"/dev/ttyUSB2", ""},
    };
    // The ttyACM and ttyUSB ports come before the ttyS ports, and the digits in a name compare as
    // numbers, so ttyUSB2 takes COM2 ahead of ttyUSB10; a plain string compare would put "10"
    // first.
    QTest::newRow("adapters first, natural order")
        << Bound{} << mixed
        << Bound{{1, "/dev/ttyACM0"}, {2, "/dev/ttyUSB2"}, {3, "/dev/ttyUSB10"}, {4, "/dev/ttyS0"}, {5, "/dev/ttyS1"}};
    // When a detected port carries a second path, path() hands out that path instead of
    // /dev/ttyUSB0, and the port still sorts as a USB port ahead of ttyS0.
    QTest::newRow("by-id name preferred")
        << Bound{} << QList<DetectedPort>{{"/dev/ttyS0", ""}, {"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_X-if00-port0"}}
        << Bound{{1, "/dev/serial/by-id/usb-FTDI_X-if00-port0"}, {2, "/dev/ttyS0"}};
    // COM2 is taken by hand, so the five detected ports, in the same order as the first row, fill
    // COM1 and COM3 to COM6.
    QTest::newRow("hand binding wins, others fill the gaps")
        << Bound{{2, "/dev/pts/7"}} << mixed
        << Bound{{1, "/dev/ttyACM0"}, {2, "/dev/pts/7"}, {3, "/dev/ttyUSB2"}, {4, "/dev/ttyUSB10"}, {5, "/dev/ttyS0"}, {6, "/dev/ttyS1"}};
    // /dev/ttyUSB2 is already bound to COM5 by hand, so the detected list skips it and the other
    // four move up to COM1..COM4.
    QTest::newRow("a port bound by hand is not handed out twice")
        << Bound{{5, "/dev/ttyUSB2"}} << mixed
        << Bound{{1, "/dev/ttyACM0"}, {2, "/dev/ttyUSB10"}, {3, "/dev/ttyS0"}, {4, "/dev/ttyS1"}, {5, "/dev/ttyUSB2"}};
    // COM0 and COM37 fall outside the range, and a path of blanks only counts as empty, so nothing
    // is bound at all.
    QTest::newRow("numbers outside 1..36 and empty paths are ignored")
        << Bound{{0, "/dev/a"}, {37, "/dev/b"}, {3, "  "}} << QList<DetectedPort>{}
        << Bound{};
    // Forty ports are found but only COM1..COM36 get one; with natural order these are
    // ttyS0..ttyS35, so ttyS36..ttyS39 stay unbound.
    QList<DetectedPort> many;
    for (int i = 0; i < 40; ++i)
        many.append({QStringLiteral("/dev/ttyS%1").arg(i), ""});
    Bound first36;
    for (int i = 0; i < 36; ++i)
        first36.insert(i + 1, QStringLiteral("/dev/ttyS%1").arg(i));
    QTest::newRow("no more than 36") << Bound{} << many << first36;
}

void TestPortBinding::binding()
{
    QFETCH(Bound, configured);
    QFETCH(QList<DetectedPort>, detected);
    QFETCH(Bound, expected);
    PortBinding b;
    b.setConfigured(configured);
    b.setDetected(detected);
    // The loop also asks for -1, 0 and 37..40, which must come back empty, just as QHash::value
    // returns an empty QString for any key it lacks.
    for (int port = -1; port <= 40; ++port)
        QCOMPARE(b.path(port), expected.value(port));
}

// A port given by path (dtuctl --port, [Ports] COMn=) is opened without a scan of
// the machine's ports; the first number not bound by hand detects them, once.
void TestPortBinding::detectsOnlyWhenNeeded()
{
    PortBinding b;
    b.setConfigured({{1, QStringLiteral("/dev/pts/7")}});
    QCOMPARE(b.path(1), QStringLiteral("/dev/pts/7"));
    // COM1 is answered from the hand binding alone, so no scan has run yet.
    QVERIFY(!b.detected());
    // COM2 has no hand binding, so this lookup is what starts the scan.
    b.path(2);
    QVERIFY(b.detected());
    // After the scan the hand binding for COM1 still wins over anything detected.
    QCOMPARE(b.path(1), QStringLiteral("/dev/pts/7"));
}

// Each row pairs the texts shown in the dialog with the codes of the port layer; Line::NoCode
// marks a text that has no code.
void TestPortBinding::lineCodes_data()
{
    QTest::addColumn<QString>("baud");
    QTest::addColumn<int>("baudCode");
    QTest::addColumn<QString>("parity");
    QTest::addColumn<int>("parityCode");
    QTest::addColumn<QString>("dataBits");
    QTest::addColumn<int>("dataBitsCode");
    QTest::addColumn<QString>("stopBits");
    QTest::addColumn<int>("stopBitsCode");

    QTest::newRow("300 NONE 5 1") << "300" << 5 << "NONE" << 0x00 << "5" << 0 << "1" << 0x00;
    QTest::newRow("2400 ODD 6 2") << "2400" << 9 << "ODD" << 0x08 << "6" << 1 << "2" << 0x04;
    // Of the stop-bit texts, only "1" (0x00) and "2" (0x04) have codes; "1.5" has none.
    QTest::newRow("9600 EVEN 7") << "9600" << 12 << "EVEN" << 0x18 << "7" << 2 << "1.5" << Line::NoCode;
    QTest::newRow("115200 Mark 8") << "115200" << 16 << "Mark" << 0x28 << "8" << 3 << "1" << 0x00;
    // "9" data bits gets code 3, the same as "8".
    QTest::newRow("921600 Space 9 is sent as 8") << "921600" << 19 << "Space" << 0x38 << "9" << 3 << "2" << 0x04;
    // An unlisted rate, an empty parity text, 10 data bits and 3 stop bits all give NoCode.
    QTest::newRow("unknown texts") << "1000" << Line::NoCode << "" << Line::NoCode << "10" << Line::NoCode << "3" << Line::NoCode;
}

// QTEST compares against the named column of the current row, so the code columns need no QFETCH.
void TestPortBinding::lineCodes()
{
    QFETCH(QString, baud);
    QFETCH(QString, parity);
    QFETCH(QString, dataBits);
    QFETCH(QString, stopBits);
    QTEST(Line::BaudCode(baud), "baudCode");
    QTEST(Line::ParityCode(parity), "parityCode");
    QTEST(Line::DataBitsCode(dataBits), "dataBitsCode");
    QTEST(Line::StopBitsCode(stopBits), "stopBitsCode");
}

void TestPortBinding::modeWord()
{
    // The word is the OR of the codes from lineCodes: data bits 7 gives 2, stop bits "2" gives
    // 0x04 and Mark gives 0x28, so mode is 0x2E.
    const int mode = 0x02 | 0x04 | 0x28; // 7 bits, 2 stop bits, mark parity
    QCOMPARE(Line::DataBitsForMode(mode), QSerialPort::Data7);
    QCOMPARE(Line::StopBitsForMode(mode), QSerialPort::TwoStop);
    QCOMPARE(Line::ParityForMode(mode), QSerialPort::MarkParity);
    // Setting StopBits15Flag on top of the 0x04 bit still gives TwoStop.
    QCOMPARE(Line::StopBitsForMode(mode | Line::StopBits15Flag), QSerialPort::TwoStop);
    // Code 16 is the code that lineCodes expects for "115200".
    QCOMPARE(Line::BaudRateForCode(16), 115200);
    QCOMPARE(Line::BaudRateForCode(8), 0); // no code 8 in the library
    // Index 9 of the 13 baud texts is "115200"; the dialog falls back to this same index when the
    // stored one is out of range.
    QCOMPARE(Line::BaudIndexOfRate(115200), 9);
    QCOMPARE(Line::BaudTexts().size(), 13);
}

QTEST_GUILESS_MAIN(TestPortBinding)
#include "test_port_binding.moc"
