// Request frames: every row of the command table on both paths, and the empty
// result for every combination outside it.
#include "protocol/comm_fun.h"
#include "protocol/frames.h"
#include <QtTest>

namespace {
// Renders bytes as spaced hex with the ends trimmed, so each expected frame can be written as
// readable text such as "7B 94 00 00 7C".
QByteArray hex(const QByteArray &bytes) { return TCommFun::BytesToHex(bytes, true).trimmed(); }

DeviceAddress ones()
{
    // Eleven '1' and four '0' give the ID bytes 31 and the zone bytes 30 that body() spells out.
    DeviceAddress a;
    a.targetId = QByteArray(11, '1');
    a.targetZone = QByteArray(4, '0');
    a.zoneValid = true;
    return a;
}

// Header, ID, zone, code, flag for the address above.
QByteArray body(const char *code, const char *flag = "01")
{
    return QByteArray("A8 81 31 31 31 31 31 31 31 31 31 31 31 30 30 30 30 ") + code + " " + flag;
}
}

class TestFrames : public QObject {
    Q_OBJECT
private slots:
    void directFrames_data()
    {
        QTest::addColumn<int>("selector");
        QTest::addColumn<QByteArray>("frame");
        // Direct frames are 7B, selector, a two-byte length, that many bytes, then 7C; plain
        // commands carry length 00 00.
        QTest::newRow("read all") << 0x94 << QByteArray("7B 94 00 00 7C");
        QTest::newRow("factory") << 0x95 << QByteArray("7B 95 00 00 7C");
        QTest::newRow("restart") << 0x9A << QByteArray("7B 9A 00 00 7C");
        // 0x11 is the 17 bytes that follow: 83, then 50 through 5F. The I/O alarm row has 0x10,
        // which is 16 bytes: 60 through 6F.
        QTest::newRow("sms group")
            << 0x1E << QByteArray("7B 94 00 11 83 50 51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F 7C");
        QTest::newRow("io alarm group")
            << 0x1F << QByteArray("7B 94 00 10 60 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 7C");
        // Network selectors, the mode-switch selector 0x99 and the bounds 0x00 and 0xFF have no
        // direct frame on the "Com" path.
        for (int sel : {0x80, 0x81, 0x82, 0x04, 0x06, 0x99, 0x00, 0xFF})
            QTest::newRow(qPrintable(QStringLiteral("outside %1").arg(sel, 2, 16))) << sel << QByteArray();
    }
    void directFrames()
    {
        QFETCH(int, selector);
        QFETCH(QByteArray, frame);
        QCOMPARE(hex(BuildFrame("Com", quint8(selector), 1)), frame);
    }

    void addressedFrames_data()
    {
        QTest::addColumn<int>("selector");
        QTest::addColumn<int>("page");
        QTest::addColumn<QByteArray>("frameWithoutCheck");
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("read all") << 0x80 << 1 << body("80") << QByteArray();
        QTest::newRow("factory") << 0x82 << 0 << body("82") << QByteArray();
        QTest::newRow("restart") << 0x9A << 0 << body("9A") << QByteArray();
        QTest::newRow("read io") << 0x06 << 0 << body("06") << QByteArray();
        // The page's two decimal digits become two bytes: 10 gives 01 00 and 11 gives 01 01. Page
        // 7 matches no row, so no bytes are added.
        QTest::newRow("io 00") << 0x04 << 0 << body("04") + " 00 00" << QByteArray();
        QTest::newRow("io 01") << 0x04 << 1 << body("04") + " 00 01" << QByteArray();
        QTest::newRow("io 10") << 0x04 << 10 << body("04") + " 01 00" << QByteArray();
        QTest::newRow("io 11") << 0x04 << 11 << body("04") + " 01 01" << QByteArray();
        QTest::newRow("io other") << 0x04 << 7 << body("04") << QByteArray();
        // On the network path a group is a read-all body with its check, then the group bytes with
        // no length field.
        QTest::newRow("sms group") << 0x1E << 5 << body("80")
                                   << QByteArray("83 50 51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F");
        QTest::newRow("io alarm group") << 0x1F << 6 << body("80")
                                        << QByteArray("60 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F");
    }
    void addressedFrames()
    {
        QFETCH(int, selector);
        QFETCH(int, page);
        QFETCH(QByteArray, frameWithoutCheck);
        QFETCH(QByteArray, tail);
        const QByteArray frame = BuildFrame("Network", quint8(selector), page, {}, ones());
        const QByteArray bodyBytes = TCommFun::HexToBytes(QByteArray(frameWithoutCheck).replace(' ', ""));
        // The sum check covers only the body, so the tail follows the check and is not summed.
        const QByteArray check = TCommFun::SumCheck(TCommFun::BytesToHex(bodyBytes));
        QByteArray expected = frameWithoutCheck + " " + check;
        if (!tail.isEmpty())
            expected += " " + tail;
        QCOMPARE(hex(frame), expected);
    }

    void checkByteExample()
    {
        // Eleven "1", four "0", valid flag, read all: the body sums to 0x..85.
        const QByteArray frame = BuildFrame("Network", 0x80, 1, {}, ones());
        // 2 header bytes, 11 ID, 4 zone, then code, flag and check: 20 bytes.
        QCOMPARE(frame.size(), 20);
        QCOMPARE(quint8(frame.at(19)), quint8(0x85));
        DeviceAddress invalid = ones();
        invalid.zoneValid = false;
        // Index 18 is the flag, which follows the code at 17. An invalid zone turns it to 00.
        QCOMPARE(quint8(BuildFrame("Network", 0x80, 1, {}, invalid).at(18)), quint8(0x00));
    }

    void writeFrames()
    {
        ParameterBlock block;
        block.bytes = QByteArray(300, '\x11');
        // 300 is 0x012C, so the length bytes are 01 2C. The direct frame is 4 + 300 + the closing
        // 7C = 305 bytes.
        block.lengthHex = TCommFun::IntToHex(300, 2);
        const QByteArray direct = BuildFrame("Com", 0x91, 1, block);
        QCOMPARE(direct.size(), 305);
        QCOMPARE(hex(direct.left(4)), QByteArray("7B 91 01 2C"));
        QCOMPARE(quint8(direct.back()), quint8(0x7C));

        const QByteArray net = BuildFrame("Network", 0x81, 1, block, ones());
        QCOMPARE(net.size(), 19 + 2 + 300 + 1);
        // Offset 17 is the code. The flag, then the length, follow it.
        QCOMPARE(hex(net.mid(17, 4)), QByteArray("81 01 01 2C"));
        QCOMPARE(net.back(), TCommFun::SumCheckByte(net.chopped(1)));
        // The serial write selector has no network meaning and vice versa.
        QVERIFY(BuildFrame("Network", 0x91, 1, block, ones()).isEmpty());
        QVERIFY(BuildFrame("Com", 0x81, 1, block).isEmpty());
        // A path name other than "Com" or "Network" gives an empty frame.
        QVERIFY(BuildFrame("WiFi", 0x80, 1).isEmpty());
    }

    void requestsOutsideTheBuilder()
    {
        QCOMPARE(BuildSearchRequest(false), QByteArray(10, char(0xAA)));
        QCOMPARE(BuildSearchRequest(true), QByteArray(10, char(0xBB)));
        // The mode switch is a direct frame with a length of 1 and one byte, 00 or 01, for the
        // mode.
        QCOMPARE(hex(BuildModeSwitchFrame(false)), QByteArray("7B 99 00 01 00 7C"));
        QCOMPARE(hex(BuildModeSwitchFrame(true)), QByteArray("7B 99 00 01 01 7C"));
    }

    void shortAddressShortensTheFrame()
    {
        DeviceAddress a;
        a.targetId = "123";
        a.targetZone = "";
        // The ID and zone are copied at their own lengths, without padding: 2 + 3 + 0 + code +
        // flag + check = 8 bytes.
        QCOMPARE(BuildFrame("Network", 0x80, 1, {}, a).size(), 2 + 3 + 0 + 2 + 1);
    }
};

QTEST_GUILESS_MAIN(TestFrames)
#include "test_frames.moc"
