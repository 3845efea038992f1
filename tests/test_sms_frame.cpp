// The SMS text frame: building A and B frames for each data type, the head byte,
// reading the modem's answer and the modem's side scanning a frame from a stream.
#include "platform/text_codec.h"
#include "protocol/comm_fun.h"
#include "protocol/sms_frame.h"
#include <QTest>

namespace {
// Removes the spaces before converting, so rows can write frames as spaced hex.
QByteArray bytes(const char *hex) { return TCommFun::HexToBytes(QByteArray(hex).replace(' ', "")); }
const QString Number = QStringLiteral("13800138000");
// The ASCII digits of Number, written as hex; the scan rows show that frames carrying these bytes
// yield Number back.
const char *NumberHex = "3133383030313338303030";
}

class TestSmsFrame : public QObject {
    Q_OBJECT
private slots:
    // Sets the code page for the whole test case; the ASCII row with a Chinese character is
    // encoded through it.
    void initTestCase() { QVERIFY(TextCodec::setCodePage("GBK")); }
    void headByte_data();
    void headByte();
    void frame_data();
    void frame();
    void answer_data();
    void answer();
    void scan_data();
    void scan();
};

void TestSmsFrame::headByte_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("head");
    // The head holds the code in the top two bits and the length in the low six: 2 << 6 | 11 = 128
    // + 11 = 0x8B; 3 << 6 | 13 = 0xCD.
    QTest::newRow("ASCII, 11 digits") << 2 << 11 << 0x8B;
    QTest::newRow("HEX, 11 digits") << 1 << 11 << 0x4B;
    QTest::newRow("UCS2, 13 digits") << 3 << 13 << 0xCD;
    QTest::newRow("63 keeps all six bits") << 2 << 63 << 0xBF;
    // Only the low six bits of the length are kept: 64 & 63 = 0 gives 0x80, and 70 & 63 = 6 gives
    // 0x40 + 6 = 0x46.
    QTest::newRow("64 loses its high bits") << 2 << 64 << 0x80;
    QTest::newRow("70 wraps to 6") << 1 << 70 << 0x46;
}

void TestSmsFrame::headByte()
{
    QFETCH(int, code);
    QFETCH(int, length);
    QFETCH(int, head);
    QCOMPARE(int(SmsHeadByte(code, length)), head);
}

void TestSmsFrame::frame_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("newVersion");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray number(NumberHex);
    // An A frame is 7B, the head, the number's digits, a two-byte content length (0003 here), the
    // content and a closing 7D.
    QTest::newRow("A new ASCII abc") << int(SmsProtocol::A) << int(SmsDataType::Ascii) << true << "abc"
                                     << bytes("7B 8B " + number + " 0003 616263 7D");
    // The old version's head has no type bits, only the length: 0x0B for 11 digits.
    QTest::newRow("A old ASCII abc") << int(SmsProtocol::A) << int(SmsDataType::Ascii) << false << "abc"
                                     << bytes("7B 0B " + number + " 0003 616263 7D");
    // A UCS2 character is sent as its code written in four ASCII hex digits, so the length is
    // 0004; the scan row shows them read back as "4E2D".
    QTest::newRow("A new UCS2 one Chinese character")
        << int(SmsProtocol::A) << int(SmsDataType::Ucs2) << true << QStringLiteral("中")
        << bytes("7B CB " + number + " 0004 34453244 7D");
    QTest::newRow("A new HEX") << int(SmsProtocol::A) << int(SmsDataType::Hex) << true << "0102FF"
                               << bytes("7B 4B " + number + " 0003 0102FF 7D");
    // ASCII-type text goes through the GBK code page set in initTestCase, so one Chinese character
    // takes two bytes and the length is 0002.
    QTest::newRow("A ASCII in the code page") << int(SmsProtocol::A) << int(SmsDataType::Ascii) << true
                                              << QStringLiteral("中") << bytes("7B 8B " + number + " 0002 D6D0 7D");
    // A B frame has no start byte, head, number or end byte, only the payload: HEX text as bytes,
    // ASCII as-is, and UCS2 "A" as the four characters 0041.
    QTest::newRow("B HEX 414243") << int(SmsProtocol::B) << int(SmsDataType::Hex) << true << "414243" << bytes("414243");
    QTest::newRow("B ASCII") << int(SmsProtocol::B) << int(SmsDataType::Ascii) << false << "hi" << QByteArray("hi");
    QTest::newRow("B UCS2") << int(SmsProtocol::B) << int(SmsDataType::Ucs2) << true << "A" << QByteArray("0041");
}

void TestSmsFrame::frame()
{
    QFETCH(int, protocol);
    QFETCH(int, type);
    QFETCH(bool, newVersion);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    SmsMessage m;
    m.protocol = SmsProtocol(protocol);
    m.dataType = SmsDataType(type);
    m.newVersion = newVersion;
    m.number = Number;
    m.text = text;
    // Both sides are compared as spaced hex, so a mismatch prints readable bytes.
    QCOMPARE(TCommFun::BytesToHex(BuildSmsFrame(m), true), TCommFun::BytesToHex(expected, true));
}

void TestSmsFrame::answer_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<bool>("newVersion");
    QTest::addColumn<bool>("recognised");
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<int>("status");
    const QByteArray n(NumberHex);
    // The answer is given as hex text: 7B, the head, the number, length 0001, one status byte and
    // 7D; status is that byte's value.
    QTest::newRow("new, sent") << "7B8B" + n + "0001017D" << true << true << QByteArray("13800138000") << 1;
    QTest::newRow("new, failed") << "7B8B" + n + "0001027D" << true << true << QByteArray("13800138000") << 2;
    QTest::newRow("old, sent") << "7B0B" + n + "0001017D" << false << true << QByteArray("13800138000") << 1;
    // A status other than 1 or 2 is passed through unchanged rather than rejected.
    QTest::newRow("new, other status") << "7B8B" + n + "0001057D" << true << true << QByteArray("13800138000") << 5;
    // 20 digits: the new-version head carries the length in six bits, not four.
    QTest::newRow("new, 20 digits")
        << QByteArray("7B94") + QByteArray("3132333435363738393031323334353637383930") + "0001017D" << true << true
        << QByteArray("12345678901234567890") << 1;
    // A truncated answer is still recognised, with whatever number was read, but its status is -1.
    QTest::newRow("cut after the number") << "7B8B" + n << true << true << QByteArray("13800138000") << -1;
    QTest::newRow("head only") << QByteArray("7B8B") << true << true << QByteArray() << -1;
    QTest::newRow("start only") << QByteArray("7B") << true << true << QByteArray() << -1;
    // Head 0x92 claims 18 digits but only three bytes follow, so the number holds just those bytes
    // (00 00 7C) and the status is -1.
    QTest::newRow("parameter reply") << QByteArray("7B9200007C") << true << true << QByteArray("\0\0|", 3) << -1;
    // Anything that does not begin with 7B, and the empty input, yields no answer at all.
    QTest::newRow("not 7B") << QByteArray("AA7B8B") << true << false << QByteArray() << -1;
    QTest::newRow("empty") << QByteArray() << true << false << QByteArray() << -1;
}

void TestSmsFrame::answer()
{
    QFETCH(QByteArray, hex);
    QFETCH(bool, newVersion);
    QFETCH(bool, recognised);
    QFETCH(QByteArray, number);
    QFETCH(int, status);
    const std::optional<SmsAnswer> a = ParseSmsAnswer(hex, newVersion);
    QCOMPARE(a.has_value(), recognised);
    if (!a)
        return;
    QCOMPARE(a->number, number);
    QCOMPARE(a->status, status);
}

void TestSmsFrame::scan_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    const QByteArray n(NumberHex);
    // The size counts the whole frame: 1 + 1 + 11 + 2 + 3 + 1 = 19 bytes.
    QTest::newRow("new ASCII") << bytes("7B 8B " + n + " 0003 616263 7D") << int(SmsFrameScan::Complete)
                               << QByteArray("13800138000") << QByteArray("abc") << int(SmsDataType::Ascii) << 19;
    // The trailing 7B belongs to the next frame and is not counted: 1 + 1 + 11 + 2 + 1 + 1 = 17.
    QTest::newRow("old, then more") << bytes("7B 0B " + n + " 0001 61 7D 7B") << int(SmsFrameScan::Complete)
                                    << QByteArray("13800138000") << QByteArray("a") << int(SmsDataType::Ascii) << 17;
    QTest::newRow("UCS2") << bytes("7B CB " + n + " 0004 34453244 7D") << int(SmsFrameScan::Complete)
                          << QByteArray("13800138000") << QByteArray("4E2D") << int(SmsDataType::Ucs2) << 20;
    // Incomplete means more bytes may still finish the frame; NotAFrame means these bytes can
    // never become one.
    QTest::newRow("half a frame") << bytes("7B 8B " + n + " 0003 61") << int(SmsFrameScan::Incomplete)
                                  << QByteArray() << QByteArray() << 0 << 0;
    // Head 02 gives a two-digit number and one content byte, but the byte after that is 7C where
    // 7D is required.
    QTest::newRow("wrong end byte") << bytes("7B 02 3132 0001 61 7C") << int(SmsFrameScan::NotAFrame)
                                    << QByteArray() << QByteArray() << 0 << 0;
    QTest::newRow("noise") << bytes("AA AA") << int(SmsFrameScan::NotAFrame) << QByteArray() << QByteArray() << 0 << 0;
}

void TestSmsFrame::scan()
{
    QFETCH(QByteArray, stream);
    QFETCH(int, result);
    SmsFrame f;
    QCOMPARE(int(ScanSmsFrame(stream, &f)), result);
    if (result != int(SmsFrameScan::Complete))
        return;
    // QTEST compares each field with the current row's column of the same name.
    QTEST(f.number, "number");
    QTEST(f.content, "content");
    QTEST(int(f.dataType), "type");
    QTEST(f.size, "size");
    // The answer the modem gives carries the frame's head and number back.
    const QByteArray answer = BuildSmsAnswer(f.head, f.number, SmsStatus::Sent);
    const std::optional<SmsAnswer> a = ParseSmsAnswer(TCommFun::BytesToHex(answer), f.newVersion);
    QVERIFY(a);
    QCOMPARE(a->number, f.number);
    QCOMPARE(a->status, 1);
}

QTEST_GUILESS_MAIN(TestSmsFrame)
#include "test_sms_frame.moc"
