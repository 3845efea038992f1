// The hex codec: lenient parsing, odd lengths, blanks as 0.
#include "protocol/comm_fun.h"
#include <QtTest>

// Covers the hex and number helpers, including how they treat input that is not clean hex.
class TestCommFun : public QObject {
    Q_OBJECT
private slots:
    void hexToBytes_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("pairs") << QByteArray("7B9400007C") << QByteArray("\x7B\x94\x00\x00\x7C", 5);
        // A single trailing digit becomes the low nibble of one last byte, so "9" gives 09.
        QTest::newRow("odd last digit reads 0x") << QByteArray("7B9") << QByteArray("\x7B\x09", 2);
        QTest::newRow("lower case") << QByteArray("aBcd") << QByteArray("\xAB\xCD", 2);
        // The pairs are "7B", " 7" and "C ", and each blank reads as 0, giving 7B, 07 and C0.
        QTest::newRow("blank is digit 0") << QByteArray("7B 7C ") << QByteArray("\x7B\x07\xC0", 3);
        QTest::newRow("non-hex reads 0") << QByteArray("G1Zz") << QByteArray("\x01\x00", 2);
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void hexToBytes()
    {
        QFETCH(QByteArray, hex);
        QFETCH(QByteArray, bytes);
        QCOMPARE(TCommFun::HexToBytes(hex), bytes);
    }

    void bytesToHex()
    {
        // With the flag set, every byte is followed by a blank, the last one included.
        QCOMPARE(TCommFun::BytesToHex(QByteArray("\x7B\x7C", 2), true), QByteArray("7B 7C "));
        QCOMPARE(TCommFun::BytesToHex(QByteArray("\x00\xFF\x0a", 3)), QByteArray("00FF0A"));
        // Round trip over every byte value.
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        // Decoding the encoding of all 256 byte values must give the same bytes back exactly.
        QCOMPARE(TCommFun::HexToBytes(TCommFun::BytesToHex(all)), all);
    }

    void sumCheck_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<QByteArray>("sum");
        QTest::newRow("empty") << QByteArray() << QByteArray("00");
        // The sum is taken modulo 256: FF + 01 = 0x100 keeps only 00.
        QTest::newRow("wraps to 00") << QByteArray("FF01") << QByteArray("00");
        QTest::newRow("odd text gets leading 0") << QByteArray("F") << QByteArray("0F");
        // 01 + 02 + 03 + 0A = 0x10.
        QTest::newRow("plain") << QByteArray("0102030A") << QByteArray("10");
    }
    void sumCheck()
    {
        QFETCH(QByteArray, hex);
        QFETCH(QByteArray, sum);
        QCOMPARE(TCommFun::SumCheck(hex), sum);
    }

    void smallHelpers()
    {
        QCOMPARE(TCommFun::BinaryToHex("101"), QByteArray("05"));
        QCOMPARE(TCommFun::BinaryToHex("11111111"), QByteArray("FF"));
        // Only the first eight digits, 10000000, are read, giving 0x80.
        QCOMPARE(TCommFun::BinaryToHex("1000000011"), QByteArray("80")); // only the first 8 count
        QCOMPARE(TCommFun::IntToBinary(5, 8), QByteArray("00000101"));
        // The width keeps the lowest bits: 5 is 101, and two bits leave 01.
        QCOMPARE(TCommFun::IntToBinary(5, 2), QByteArray("01"));
        QCOMPARE(TCommFun::HexToInt("012C"), qint64(300));
        // The x reads as digit 0, so the text counts as 0001.
        QCOMPARE(TCommFun::HexToInt("00x1"), qint64(1));
        QCOMPARE(TCommFun::Power(2, 10), qint64(1024));
        QCOMPARE(TCommFun::Power(7, 0), qint64(1));
        // A negative exponent gives 1, the same as exponent 0.
        QCOMPARE(TCommFun::Power(7, -3), qint64(1));
        QCOMPARE(TCommFun::HexCharToValue('f'), 15);
        QCOMPARE(TCommFun::HexCharToValue('g'), 0);
        // The width counts bytes: four bytes give eight digits, 86400 = 0x00015180.
        QCOMPARE(TCommFun::IntToHex(86400, 4), QByteArray("00015180"));
    }
};

QTEST_GUILESS_MAIN(TestCommFun)
#include "test_comm_fun.moc"
