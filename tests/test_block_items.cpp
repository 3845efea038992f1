// The pure pieces of the parameter block: UCS-2 hex, the item splitter, the control
// number list and the light flags.
#include "protocol/block_items.h"
#include "protocol/comm_fun.h"
#include "protocol/ucs2_text.h"
#include <QRandomGenerator>
#include <QtTest>

// Each slot ending in _data fills a table, and Qt Test runs the slot of the same name once for
// each of its rows; the remaining two slots run without a table.
class TestBlockItems : public QObject {
    Q_OBJECT
private slots:
    void textToUcs2Hex_data();
    void textToUcs2Hex();
    void ucs2HexToText_data();
    void ucs2HexToText();
    void splitControlNumbers_data();
    void splitControlNumbers();
    void lightSwitchFlags_data();
    void lightSwitchFlags();
    void splitBlockItems_data();
    void splitBlockItems();
    void splitterSurvivesAnyText();
    void numbersAndLengths();
};

void TestBlockItems::textToUcs2Hex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("letter A") << QStringLiteral("A") << QByteArray("0041");
    QTest::newRow("Chinese") << QStringLiteral("中") << QByteArray("4E2D");
    QTest::newRow("default device name") << QStringLiteral("05597955")
                                         << QByteArray("00300035003500390037003900350035");
    // A four-byte UTF-8 character outside the basic plane becomes two UTF-16 surrogate units, so
    // eight hex digits come out instead of four.
    QTest::newRow("outside the basic plane: two surrogates")
        << QString::fromUtf8("\xF0\x9F\x98\x80") << QByteArray("D83DDE00");
}

void TestBlockItems::textToUcs2Hex()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, hex);
    QCOMPARE(TextToUcs2Hex(text), hex);
    // Every row in this table must also decode back to the same text, so only encodings that
    // survive a round trip belong here; empty stays empty both ways.
    QCOMPARE(Ucs2HexToText(hex), text);
}

void TestBlockItems::ucs2HexToText_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QString>("text");
    QTest::newRow("lower-case digits") << QByteArray("00410062") << QStringLiteral("Ab");
    // Ten digits give two groups of four counted from the end, 0041 and 0042; the two leftover
    // digits "12" at the front are dropped.
    QTest::newRow("leftover digits at the front are ignored") << QByteArray("1200410042")
                                                              << QStringLiteral("AB");
    QTest::newRow("fewer than four digits") << QByteArray("004") << QString();
    // Twelve digits split into 0041, XY42 and 0042; only the middle group holds non-hex
    // characters, so it alone is lost.
    QTest::newRow("a group with a non-hex character is skipped") << QByteArray("0041XY420042")
                                                                 << QStringLiteral("AB");
    // Unlike HexToBytes, where a blank reads as 0, here " 042" is an invalid group and is skipped,
    // leaving only "A".
    QTest::newRow("blank inside a group") << QByteArray("0041 042") << QStringLiteral("A");
}

void TestBlockItems::ucs2HexToText()
{
    QFETCH(QByteArray, hex);
    QFETCH(QString, text);
    QCOMPARE(Ucs2HexToText(hex), text);
}

void TestBlockItems::splitControlNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("three numbers") << QStringLiteral("111,222,333") << QStringList{"111", "222", "333"};
    QTest::newRow("all empty") << QStringLiteral(",,") << QStringList{"", "", ""};
    QTest::newRow("only the first") << QStringLiteral("13800138000,,") << QStringList{"13800138000", "", ""};
    // With a single comma the tail goes to the third number and the second stays empty; with no
    // comma, the next row, the whole text is the third.
    QTest::newRow("one comma") << QStringLiteral("1,2") << QStringList{"1", "", "2"};
    QTest::newRow("no comma") << QStringLiteral("123") << QStringList{"", "", "123"};
    QTest::newRow("empty text") << QString() << QStringList{"", "", ""};
    // Only the first two commas split; anything after them, commas included, stays in the third
    // part.
    QTest::newRow("extra commas stay in the third") << QStringLiteral("1,2,3,4") << QStringList{"1", "2", "3,4"};
}

void TestBlockItems::splitControlNumbers()
{
    QFETCH(QString, text);
    QFETCH(QStringList, parts);
    const ControlNumbers n = SplitControlNumbers(text);
    // The three parts are compared as one list so that a failure prints all of them together.
    QCOMPARE((QStringList{n.first, n.second, n.third}), parts);
}

void TestBlockItems::lightSwitchFlags_data()
{
    QTest::addColumn<int>("on");
    QTest::addColumn<int>("off");
    QTest::addColumn<QByteArray>("flags");
    QTest::newRow("both enabled") << 1 << 1 << QByteArray("00");
    // Index 1 means enabled; a disabled switch-off sets bit 0 and a disabled switch-on sets bit 1,
    // so 1,0 gives 01 and 0,0 gives 03.
    QTest::newRow("switch-off disabled") << 1 << 0 << QByteArray("01");
    QTest::newRow("switch-on disabled") << 0 << 1 << QByteArray("02");
    QTest::newRow("both disabled") << 0 << 0 << QByteArray("03");
    // An index outside 0 and 1 in either argument gives 00 even when the other is 0, which would
    // otherwise set its bit.
    QTest::newRow("no selection") << -1 << 0 << QByteArray("00");
    QTest::newRow("out of range") << 2 << 5 << QByteArray("00");
}

void TestBlockItems::lightSwitchFlags()
{
    QFETCH(int, on);
    QFETCH(int, off);
    QFETCH(QByteArray, flags);
    QCOMPARE(LightSwitchFlags(on, off), flags);
}

// Items written as "id/length/value" joined by blanks.
void TestBlockItems::splitBlockItems_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QString>("items");
    QTest::newRow("empty") << QByteArray() << QString();
    // Each item is a two-digit id, a two-digit length in bytes, then twice that many value digits:
    // 08, 02, 003C, then 32, 01, 03.
    QTest::newRow("two items") << QByteArray("0802003C320103") << QStringLiteral("08/2/003C 32/1/03");
    QTest::newRow("empty value") << QByteArray("10000C0101") << QStringLiteral("10/0/ 0C/1/01");
    // Length 2 asks for four digits but only "313" remains; the value keeps what is there and the
    // length stays 2.
    QTest::newRow("value cut off") << QByteArray("0502313") << QStringLiteral("05/2/313");
    QTest::newRow("length beyond the data") << QByteArray("05FF3132") << QStringLiteral("05/255/3132");
    // After 0C/1/01 a lone "1" still makes an item: the missing digits read as 0 on the right,
    // giving id 10 with length 0.
    QTest::newRow("fragment of one digit") << QByteArray("0C01011") << QStringLiteral("0C/1/01 10/0/");
    QTest::newRow("fragment of three digits") << QByteArray("0C0101120")
                                              << QStringLiteral("0C/1/01 12/0/");
    // "G8" reads as 08 because the non-hex G counts as digit 0.
    QTest::newRow("non-hex reads as 0") << QByteArray("G802003C") << QStringLiteral("08/2/003C");
}

void TestBlockItems::splitBlockItems()
{
    QFETCH(QByteArray, hex);
    QFETCH(QString, items);
    QStringList found;
    // IntToHex with width 1 prints the id as two hex digits, and the value is already hex text.
    for (const BlockItem &item : SplitBlockItems(hex))
        found << QStringLiteral("%1/%2/%3")
                     .arg(QString::fromLatin1(TCommFun::IntToHex(item.identifier, 1)))
                     .arg(item.length)
                     .arg(QString::fromLatin1(item.value));
    QCOMPARE(found.join(QLatin1Char(' ')), items);
}

// Random text of any characters: the items together never claim more digits than
// the text has, and the splitter always ends.
void TestBlockItems::splitterSurvivesAnyText()
{
    // A fixed seed gives the same 3000 texts on every run, so a failing case can be reproduced.
    QRandomGenerator rng(20240611);
    for (int round = 0; round < 3000; ++round) {
        // Lengths run from 0 to 699 and bytes take all 256 values, including NUL and non-hex
        // characters.
        QByteArray text(int(rng.bounded(700)), '\0');
        for (char &c : text)
            c = char(rng.bounded(256));
        qsizetype valueDigits = 0;
        const QVector<BlockItem> items = SplitBlockItems(text);
        for (const BlockItem &item : items) {
            // A value holds hex digits, at most two for each byte its length claims, and fewer
            // when the text runs out.
            QVERIFY(item.value.size() <= 2 * item.length);
            valueDigits += item.value.size();
        }
        QVERIFY(valueDigits <= text.size());
        // Every item but a final fragment starts with a four-digit header, so there are at most
        // size/4 + 1 items; for example, seven characters give two items.
        QVERIFY(items.size() <= text.size() / 4 + 1);
    }
}

void TestBlockItems::numbersAndLengths()
{
    // 86400 is 0x015180, written big-endian and padded with a leading zero byte to the four bytes
    // asked for.
    QCOMPARE(UnsignedValueBytes(86400, 4), QByteArray("\x00\x01\x51\x80", 4));
    QCOMPARE(UnsignedValueBytes(60, 2), QByteArray("\x00\x3C", 2));
    QCOMPARE(BlockLengthHex(163), QByteArray("00A3"));
    QCOMPARE(BlockLengthHex(0), QByteArray("0000"));
    // The id and the length are raw bytes, and the value is copied as raw bytes, not as hex: 11,
    // 02, then the two commas.
    QCOMPARE(BlockItemBytes(0x11, ",,"), QByteArray("\x11\x02,,"));
}

// This runs with a core application only, since no widget is needed.
QTEST_GUILESS_MAIN(TestBlockItems)
#include "test_block_items.moc"
