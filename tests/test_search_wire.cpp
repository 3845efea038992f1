// The search exchange as bytes: the answer frame, the version split, and the
// device side's reading of the request stream (used by dtu-sim).
#include "protocol/comm_fun.h"
#include "protocol/device_requests.h"
#include "protocol/search_reply.h"
#include <QTest>

class TestSearchWire : public QObject {
    Q_OBJECT
private slots:
    void replyFrame();
    void split_data();
    void split();
    void requests_data();
    void requests();
    void requestsSplitAcrossReads();
    void unfinishedRequestIsDroppedOnReset();
};

void TestSearchWire::replyFrame()
{
    // A frame is 7B 90, a two-byte length, the text, then 7C. "A,B" has length 0003 and bytes 41
    // 2C 42.
    QCOMPARE(TCommFun::BytesToHex(BuildSearchReply("A,B")), QByteArray("7B900003412C427C"));
    QCOMPARE(TCommFun::BytesToHex(BuildSearchReply("")), QByteArray("7B9000007C"));
    // The text is cut to the 0xFFFF bytes the length field can hold. That makes 0xFFFF payload
    // bytes plus 5 framing bytes, and the length reads FFFF.
    const QByteArray big = BuildSearchReply(QByteArray(70000, 'x'));
    QCOMPARE(big.size(), 0xFFFF + 5);
    QCOMPARE(TCommFun::BytesToHex(big.left(4)), QByteArray("7B90FFFF"));
}

void TestSearchWire::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("hardware");
    QTest::addColumn<QString>("software");

    // Text splits at its first comma into hardware and software. Without whole, each part keeps
    // only what lies between its first "(" and a later ")"; otherwise the part is empty. Without a
    // comma, everything goes to software.
    QTest::newRow("factory: whole parts") << "V1.0(HW2),V3.1(SW5)" << true << "V1.0(HW2)" << "V3.1(SW5)";
    QTest::newRow("normal: parenthesis parts") << "V1.0(HW2),V3.1(SW5)" << false << "HW2" << "SW5";
    QTest::newRow("normal: part without parentheses is empty") << "V1.0,V3.1(SW5)" << false << "" << "SW5";
    QTest::newRow("normal: ) before ( is empty") << "a)b(c,(x)" << false << "" << "x";
    QTest::newRow("normal: ( without ) is empty") << "(HW2,(SW5" << false << "" << "";
    QTest::newRow("normal: first pair only") << "(A)(B),x(C)y(D)" << false << "A" << "C";
    QTest::newRow("factory: no comma") << "V1.0(HW2)" << true << "" << "V1.0(HW2)";
    QTest::newRow("normal: no comma") << "V1.0(HW2)" << false << "" << "HW2";
    QTest::newRow("second comma stays in software") << "H,S,T" << true << "H" << "S,T";
    QTest::newRow("empty text") << "" << true << "" << "";
}

void TestSearchWire::split()
{
    QFETCH(QString, text);
    QFETCH(bool, whole);
    const SearchVersions v = SplitSearchText(text, whole);
    QTEST(v.hardware, "hardware");
    QTEST(v.software, "software");
}

// Each request as one letter: D search DTU, S search SMS modem, Fxx frame with code xx.
static QString describe(const QList<DeviceRequest> &requests)
{
    QStringList out;
    for (const DeviceRequest &r : requests) {
        if (r.kind == DeviceRequest::SearchDtu)
            out << QStringLiteral("D");
        else if (r.kind == DeviceRequest::SearchSmsModem)
            out << QStringLiteral("S");
        else
            out << QStringLiteral("F%1:%2").arg(QString::fromLatin1(TCommFun::IntToHex(r.code, 1)),
                                                QString::fromLatin1(TCommFun::BytesToHex(r.payload)));
    }
    return out.join(QLatin1Char(' '));
}

void TestSearchWire::requests_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QString>("expected");
    // The bytes the reader discarded as noise, in hex; they are expected empty where every byte
    // belonged to a request.
    QTest::addColumn<QByteArray>("droppedHex");

    const QByteArray aa = QByteArray("AA").repeated(10);
    const QByteArray bb = QByteArray("BB").repeated(10);
    QTest::newRow("DTU search") << aa << "D" << QByteArray();
    QTest::newRow("SMS modem search") << bb << "S" << QByteArray();
    QTest::newRow("noise before and between") << "0102" + aa + "FF" + bb << "D S" << QByteArray("0102FF");
    // A run of AA broken by 00 is discarded along with the 00. A new run of ten then counts.
    QTest::newRow("nine AA then noise") << QByteArray("AA").repeated(9) + "00" + aa << "D" << QByteArray("AA").repeated(9) + "00";
    QTest::newRow("nine AA then BB run") << QByteArray("AA").repeated(9) + bb << "S" << QByteArray("AA").repeated(9);
    // Ten AA make one search; the other five wait for more bytes and are neither dropped nor
    // counted.
    QTest::newRow("fifteen AA: one search, five wait") << QByteArray("AA").repeated(15) << "D" << QByteArray();
    QTest::newRow("read frame") << QByteArray("7B9400007C") << "F94:" << QByteArray();
    QTest::newRow("mode switch frame") << QByteArray("7B990001017C") << "F99:01" << QByteArray();
    // Without the closing 7C the whole 7B-headed frame counts as noise, and the AA run after it is
    // still read.
    QTest::newRow("wrong end byte: 7B is noise") << QByteArray("7B940000FF") + aa << "D" << QByteArray("7B940000FF");
    // The length 000A covers the ten AA bytes, so they are payload and not a search.
    QTest::newRow("AA inside a frame is payload") << QByteArray("7B91000AAAAAAAAAAAAAAAAAAAAA7C") << "F91:AAAAAAAAAAAAAAAAAAAA" << QByteArray();
}

void TestSearchWire::requests()
{
    QFETCH(QByteArray, hex);
    QFETCH(QByteArray, droppedHex);
    DeviceRequestReader reader;
    QTEST(describe(reader.feed(TCommFun::HexToBytes(hex))), "expected");
    QCOMPARE(TCommFun::BytesToHex(reader.takeDropped()), droppedHex);
}

void TestSearchWire::requestsSplitAcrossReads()
{
    DeviceRequestReader reader;
    // Fed one byte at a time, the stream gives the same three requests as whole, with nothing
    // dropped.
    const QByteArray stream = TCommFun::HexToBytes(QByteArray("AA").repeated(10) + "7B990001007C" + QByteArray("BB").repeated(10));
    QList<DeviceRequest> all;
    for (char c : stream)
        all += reader.feed(QByteArray(1, c));
    QCOMPARE(describe(all), QStringLiteral("D F99:00 S"));
    QVERIFY(reader.takeDropped().isEmpty());
}

void TestSearchWire::unfinishedRequestIsDroppedOnReset()
{
    DeviceRequestReader reader;
    QVERIFY(reader.feed(TCommFun::HexToBytes("7B91FFFF0102")).isEmpty()); // claims 65535 bytes
    QVERIFY(reader.hasPending());
    // Without the reset, the AA run below would be taken as payload of the pending frame.
    reader.reset();
    QCOMPARE(describe(reader.feed(TCommFun::HexToBytes(QByteArray("AA").repeated(10)))), QStringLiteral("D"));
}

// The reader and frame helpers need no GUI.
QTEST_GUILESS_MAIN(TestSearchWire)
#include "test_search_wire.moc"
