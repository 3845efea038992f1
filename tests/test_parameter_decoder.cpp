// The read-reply decoders: every decoding kind, the reply-only items, the items a
// DTU read skips or maps elsewhere, the SMS-Modem decoder that stops at an unknown
// identifier, and hostile blocks that must neither crash nor touch other controls.
#include "pages/parameter_decoder.h"
#include "platform/form.h"
#include "platform/text_codec.h"
#include "protocol/comm_fun.h"
#include <QRandomGenerator>
#include <QSet>
#include "watched_form.h"
#include <QtTest>

namespace {


// Fourteen baud texts, so index 10 is "115200"; the DTU baud box gets the whole list, and the
// SMS-Modem box gets the first 11.
const QStringList Bauds = {"300", "600", "1200", "2400", "4800", "9600", "14400", "19200",
                           "38400", "57600", "115200", "230400", "460800", "921600"};
// The data-type item texts shared by ComboBox_5 and ComboBox_15 to ComboBox_22; index 2 is the one
// the SMS-Modem rows expect to decode UCS-2 hex.
const QStringList Types = {"HEX", "ASCII", "USC2"};

// The choices the decoders select in, each with its items and a first selection,
// and a few boxes with a text to see whether it changes. The page tables fill the
// items in the window; here they are set by hand.
void prepare(WatchedForm &form)
{
    // Item order decides the expected indices in the data rows. For example, ComboBox10 lists
    // "1.5" at index 2 but ComboBox_10 lists it at index 1, and ComboBox_2 has four items where
    // ComboBox_5 has three.
    const QList<std::pair<const char *, QStringList>> choices = {
        {"ComboBox13", {"None", "Normal", "Detail"}}, {"ComboBox3", {"禁用", "启用"}},
        {"ComboBox26", {"GPRS", "SMS"}}, {"ComboBox8", Bauds}, {"ComboBox9", {"5", "6", "7", "8", "9"}},
        {"ComboBox10", {"1", "2", "1.5"}}, {"ComboBox12", {"无流控", "硬件流控", "软件流控"}},
        {"ComboBox39", {"POST", "GET"}}, {"ComboBox16", {"不输出", "输出"}},
        {"ComboBox_1", {"Modem", "SMS Modem"}}, {"ComboBox_2", {"HEX", "ASCII", "UCS2", "GB2313"}},
        {"ComboBox_3", {"B型", "A型"}}, {"ComboBox_5", Types}, {"ComboBox_8", Bauds.mid(0, 11)},
        {"ComboBox_9", {"5", "6", "7", "8", "9"}}, {"ComboBox_10", {"1", "1.5", "2"}},
        {"ComboBox_11", {"NONE", "ODD", "EVEN", "Mark", "Space"}}, {"ComboBox_12", {"无流控", "硬件流控", "软件流控"}},
        {"ComboBox_14", {"不输出", "输出"}}, {"ComboBox_15", Types}, {"ComboBox_16", Types}, {"ComboBox_17", Types},
        {"ComboBox_18", Types}, {"ComboBox_19", Types}, {"ComboBox_20", Types}, {"ComboBox_21", Types},
        {"ComboBox_22", Types},
    };
    // Each choice starts at index 0, so a row expecting "#0" only proves a write when its "before"
    // list moved the selection elsewhere.
    for (const auto &c : choices) {
        form.setItems(QString::fromLatin1(c.first), c.second);
        form.setIndex(QString::fromLatin1(c.first), 0);
    }
    // The text "old" lets a row check that a box was left alone, as with Edit85 and Edit54.
    for (const char *box : {"Edit1", "Edit3", "Edit12", "Edit13", "Edit14", "Edit54", "Edit85", "Edit40", "Edit44"})
        form.setText(QString::fromLatin1(box), QStringLiteral("old"));
    // These four rows start hidden, so the 0x0D, 0x40 and 0x41 rows can see them become visible.
    for (const char *hidden : {"Label90", "Edit48", "Label91", "Edit49"})
        form.setVisible(QString::fromLatin1(hidden), false);
    // The setup calls above also count as writes, so the set is cleared here. Afterwards, written
    // holds only what the decoder itself touched.
    form.written.clear();
}

// "Name#index", "Name=text", "Name?1" (visible) or "Name?0" (hidden).
void change(Form &form, const QString &c)
{
    // The first of '=', '#' or '?' splits name from argument, so control names must not contain
    // these characters and every command must contain one.
    const qsizetype at = c.indexOf(QRegularExpression(QStringLiteral("[=#?]")));
    const QString name = c.left(at), arg = c.mid(at + 1);
    switch (c.at(at).unicode()) {
    case '=': form.setText(name, arg); break;
    // The argument is parsed as a decimal index, so "ComboBox12#2" selects the third item.
    case '#': form.setIndex(name, arg.toInt()); break;
    case '?': form.setVisible(name, arg == QLatin1String("1")); break;
    }
}

QString stateOf(const Form &form, const QString &c)
{
    // Parses the same syntax as change() and rebuilds the string from the form's current state.
    // QCOMPARE against the expected string then names both the control and its actual value on
    // failure.
    const qsizetype at = c.indexOf(QRegularExpression(QStringLiteral("[=#?]")));
    const QString name = c.left(at);
    switch (c.at(at).unicode()) {
    case '=': return name + '=' + form.text(name);
    case '#': return name + '#' + QString::number(form.index(name));
    // Any text after '?' is ignored; only the control's current visibility is reported.
    default: return name + '?' + (form.visible(name) ? '1' : '0');
    }
}

// Turns the characters of a literal into hex digits. A row can then carry text, or a string of hex
// digits that the decoder must itself read as UCS-2, as the value of an item.
QByteArray hexOf(const char *text) { return TCommFun::BytesToHex(QByteArray(text)); }

// Collects every control named by any row of a decode table, skipping null entries. The hostile
// test uses this as the set of controls a decoder may write.
QSet<QString> namesIn(const QVector<DecodeRow> &table)
{
    QSet<QString> names;
    for (const DecodeRow &row : table)
        for (const char *c : row.controls)
            if (c)
                names << QString::fromLatin1(c);
    return names;
}

} // namespace

// Each slot builds a fresh form with prepare(), so no decoder run sees state left by another.
class TestParameterDecoder : public QObject {
    Q_OBJECT
private slots:
    // The GBK code page must be active for the "GBK text" row, where D6D0CEC4 is expected to read
    // as 中文.
    void initTestCase() { QVERIFY(TextCodec::setCodePage("GBK")); }
    void dtu_data();
    void dtu();
    void smsModem_data();
    void smsModem();
    void deviceIdTouchesNothingElse();
    void skippedIdentifiersChangeNothing();
    void manyItemsNoLimit();
    void everyIdentifierStaysInItsControls();
    void hostileBlocks();
};

// Block, controls to set first, states expected afterwards.
void TestParameterDecoder::dtu_data()
{
    // Each row gives a hex block, commands applied before decoding, and state strings that must
    // match after decoding.
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    // Identifier 08, length 02 bytes, then four hex digits 003C = 60; the length counts bytes, so
    // each byte takes two digits.
    QTest::newRow("heartbeat 60") << QByteArray("0802003C") << QStringList{} << QStringList{"Edit5=60"};
    QTest::newRow("stop bits 1.5") << QByteArray("320103") << QStringList{} << QStringList{"ComboBox10#2"};
    // This identifier stores index plus one: value 1 selects index 0, and value 0 in the next row
    // gives -1.
    QTest::newRow("flow control none") << QByteArray("340101") << QStringList{"ComboBox12#2"} << QStringList{"ComboBox12#0"};
    QTest::newRow("index-1 of 0 selects nothing") << QByteArray("340100") << QStringList{} << QStringList{"ComboBox12#-1"};
    // 0x0001C200 is 115200, which matches the item at index 10 of Bauds by its text, not by
    // position.
    QTest::newRow("baud 115200 by item text") << QByteArray("30040001C200") << QStringList{} << QStringList{"ComboBox8#10"};
    // 7 is no item text, so the selection set beforehand (index 5) must stay.
    QTest::newRow("baud 7 keeps the selection") << QByteArray("300400000007") << QStringList{"ComboBox8#5"}
                                                << QStringList{"ComboBox8#5"};
    QTest::newRow("data bits by item text") << QByteArray("310108") << QStringList{} << QStringList{"ComboBox9#3"};
    QTest::newRow("index out of range selects nothing") << QByteArray("0C01FF") << QStringList{} << QStringList{"ComboBox13#-1"};
    // The space is removed in dtu() before decoding; a nine-byte value must still not yield a
    // valid index.
    QTest::newRow("index from a long hostile value") << QByteArray("0C09 010000000000000001") << QStringList{}
                                                     << QStringList{"ComboBox13#-1"};
    // The password bytes are shown as their hex digits, so 0A0BFC appears with its letters
    // unchanged.
    QTest::newRow("login password as raw digits") << QByteArray("2703580417") << QStringList{} << QStringList{"Edit23=580417"};
    QTest::newRow("login password with hex letters") << QByteArray("27030A0BFC") << QStringList{} << QStringList{"Edit23=0A0BFC"};
    // Two commas split into three empty numbers, clearing all three boxes that prepare() set to
    // "old".
    QTest::newRow("SMS numbers empty") << QByteArray("11022C2C") << QStringList{}
                                       << QStringList{"Edit12=", "Edit13=", "Edit14="};
    QTest::newRow("SMS numbers 1, empty, 2") << QByteArray("1103312C32") << QStringList{}
                                             << QStringList{"Edit12=1", "Edit13=", "Edit14=2"};
    // A nonzero value shows both the URL and memo rows, and 0 hides them again.
    QTest::newRow("0x0D value 3 shows the rows") << QByteArray("0D0103") << QStringList{}
                                                 << QStringList{"Label90?1", "Edit48?1", "Label91?1", "Edit49?1"};
    QTest::newRow("0x0D value 0 hides the rows") << QByteArray("0D0100")
                                                 << QStringList{"Label90?1", "Edit48?1", "Label91?1", "Edit49?1"}
                                                 << QStringList{"Label90?0", "Edit48?0", "Label91?0", "Edit49?0"};
    // 0x40 writes its text and shows only the URL row; the memo row stays hidden.
    QTest::newRow("0x40 shows the URL row") << QByteArray("4003616263") << QStringList{}
                                            << QStringList{"Edit48=abc", "Label90?1", "Edit48?1", "Label91?0", "Edit49?0"};
    QTest::newRow("0x41 shows the memo row") << QByteArray("4102687474") << QStringList{}
                                             << QStringList{"Edit49=ht", "Label91?1", "Edit49?1", "Label90?0"};
    QTest::newRow("custom header text") << QByteArray("7703616263") << QStringList{} << QStringList{"Edit104=abc"};
    QTest::newRow("0x81 skipped, 0x12 applied") << QByteArray("810101120101") << QStringList{}
                                                << QStringList{"ComboBox26#0", "ComboBox3#1"};
    QTest::newRow("0x70 goes to the request method") << QByteArray("700101") << QStringList{} << QStringList{"ComboBox39#1"};
    // A four-byte value fits no method index, so the method selection is cleared and Edit85 is not
    // touched.
    QTest::newRow("reboot interval leaves the method unselected") << QByteArray("700400015180") << QStringList{}
                                                                  << QStringList{"ComboBox39#-1", "Edit85=old"};
    QTest::newRow("0x50 is the MQTT server, not a backup number") << QByteArray("5003616263") << QStringList{}
                                                                  << QStringList{"Edit90=abc", "Edit54=old"};
    QTest::newRow("0x64 is the MQTT topic") << QByteArray("6402782F") << QStringList{} << QStringList{"Memo7=x/"};
    // Zero length still writes the port box, with "0" rather than an empty text.
    QTest::newRow("empty backup port shows 0") << QByteArray("2C00") << QStringList{} << QStringList{"Edit79=0"};
    QTest::newRow("device name in UCS-2") << "2620" + hexOf("00300035003500390037003900350035") << QStringList{}
                                          << QStringList{"Edit9=05597955"};
    QTest::newRow("Chinese device name") << "2608" + hexOf("4E2D6587") << QStringList{} << QStringList{"Edit9=中文"};
    QTest::newRow("GBK text") << QByteArray("0504D6D0CEC4") << QStringList{} << QStringList{"Edit2=中文"};
    // The four bytes are read as a signed 32-bit number, so all ones show as -1.
    QTest::newRow("number as signed 32-bit") << QByteArray("0604FFFFFFFF") << QStringList{} << QStringList{"Edit3=-1"};
    QTest::newRow("a later item overwrites") << QByteArray("080200010802003C") << QStringList{} << QStringList{"Edit5=60"};
    QTest::newRow("lower-case digits") << QByteArray("0802003c") << QStringList{} << QStringList{"Edit5=60"};
    // The non-hex 'G' counts as digit 0, so "0G3C" reads as 003C = 60.
    QTest::newRow("non-hex reads as 0") << QByteArray("08020G3C") << QStringList{} << QStringList{"Edit5=60"};
    // Only three of the four digits are present; "003" is read as 3.
    QTest::newRow("value cut off: number from the digits present") << QByteArray("0802003") << QStringList{}
                                                                   << QStringList{"Edit5=3"};
    // Length 0xFF claims 255 bytes, but only 3132 follows, so the text is what is there: "12".
    QTest::newRow("length beyond the data: text shortened") << QByteArray("05FF3132") << QStringList{}
                                                             << QStringList{"Edit2=12"};
    // Identifier 04 with a length but no data clears Edit1, which prepare() set to "old".
    QTest::newRow("fragment: empty text clears the box") << QByteArray("0403") << QStringList{} << QStringList{"Edit1="};
    QTest::newRow("fragment: empty number shows 0") << QByteArray("06") << QStringList{} << QStringList{"Edit3=0"};
    // An index item with no value selects the first item. Contrast the row where the index-1
    // identifier gets value 0 and selects nothing.
    QTest::newRow("fragment: empty index selects the first") << QByteArray("0C") << QStringList{"ComboBox13#2"}
                                                              << QStringList{"ComboBox13#0"};
    // A lone trailing digit after a complete item must leave Edit5 at 60; Edit10 and Edit11 are
    // expected to be empty.
    QTest::newRow("one-digit fragment after an item") << QByteArray("0802003C1") << QStringList{}
                                                      << QStringList{"Edit5=60", "Edit10=", "Edit11="};
    // An empty block changes nothing that prepare() set.
    QTest::newRow("empty block") << QByteArray() << QStringList{} << QStringList{"Edit1=old", "ComboBox13#0"};
}

// Runs one dtu_data row: prepare, apply the "before" commands, decode with the DTU decoder, then
// compare each expected state.
void TestParameterDecoder::dtu()
{
    QFETCH(QByteArray, block);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    WatchedForm form;
    prepare(form);
    for (const QString &c : before)
        change(form, c);
    // Spaces are removed so rows may split long blocks for readability; replace() also edits the
    // fetched copy in place.
    ApplyParameterBlock(block.replace(' ', QByteArray()), form);
    for (const QString &c : after)
        QCOMPARE(stateOf(form, c), c);
}

void TestParameterDecoder::smsModem_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    // An eight-byte value whose bytes are the text "00410042". How it decodes depends on the
    // message's type box, ComboBox_19.
    const QByteArray ab = "6C08" + hexOf("00410042");
    QTest::newRow("USC2 message") << ab << QStringList{"ComboBox_19#2"} << QStringList{"Edit44=AB"};
    QTest::newRow("ASCII message") << ab << QStringList{"ComboBox_19#1"} << QStringList{"Edit44=00410042"};
    // The type item comes first in the block and sets ComboBox_19 to UCS-2 before the message is
    // decoded, so the message reads as "AB" even though index 0 was selected beforehand.
    QTest::newRow("type item before its message") << "680103" + ab << QStringList{"ComboBox_19#0"}
                                                  << QStringList{"ComboBox_19#2", "Edit44=AB"};
    // The 0x66 message follows the 0x62 type item, not the 0x6C one, and Edit40 must stay "old".
    QTest::newRow("input message by its own type") << "620103" + QByteArray("6604") + hexOf("4E2D") << QStringList{}
                                                   << QStringList{"ComboBox_17#2", "Edit42=中", "Edit40=old"};
    // Identifier 09 is unknown and comes first, so the following 03 item is never applied and
    // ComboBox_3 keeps index 1.
    QTest::newRow("unknown identifier ends decoding") << QByteArray("090101030100") << QStringList{"ComboBox_3#1"}
                                                      << QStringList{"ComboBox_3#1"};
    // The 03 item before the unknown 09 is applied; nothing after 09 is, so ComboBox_1 stays at 0.
    QTest::newRow("items before the unknown one stay") << QByteArray("030101090101010101") << QStringList{}
                                                       << QStringList{"ComboBox_3#1", "ComboBox_1#0"};
    QTest::newRow("data type to both boxes") << QByteArray("020101") << QStringList{}
                                             << QStringList{"ComboBox_2#1", "ComboBox_5#1"};
    // Index 3 exists among ComboBox_2's four items but not among ComboBox_5's three, which selects
    // nothing.
    QTest::newRow("data type GB2313 only fits the first") << QByteArray("020103") << QStringList{}
                                                          << QStringList{"ComboBox_2#3", "ComboBox_5#-1"};
    QTest::newRow("baud by item text") << QByteArray("04040001C200") << QStringList{} << QStringList{"ComboBox_8#10"};
    QTest::newRow("control numbers") << "2205" + hexOf("1,2,3") << QStringList{}
                                     << QStringList{"Edit_12=1", "Edit_13=2", "Edit_14=3"};
    QTest::newRow("0x83 is the output box") << QByteArray("830101") << QStringList{} << QStringList{"ComboBox_14#1"};
    QTest::newRow("backup numbers 1 and 16") << "5003" + hexOf("123") + "5F02" + hexOf("99") << QStringList{}
                                             << QStringList{"Edit24=123", "Edit39=99"};
    // This identifier stores index plus one, so value 2 selects index 1.
    QTest::newRow("input type index-1") << QByteArray("600102") << QStringList{} << QStringList{"ComboBox_15#1"};
    QTest::newRow("device type") << QByteArray("010101") << QStringList{} << QStringList{"ComboBox_1#1"};
    // Here value 3 is an index, selecting "8" at position 3, whereas the DTU decoder finds data
    // bits by item text.
    QTest::newRow("data bits by index, not by item text") << QByteArray("050103") << QStringList{}
                                                          << QStringList{"ComboBox_9#3"};
    QTest::newRow("stop bits, parity, flow control by index") << QByteArray("060101070102080102") << QStringList{}
                                                              << QStringList{"ComboBox_10#1", "ComboBox_11#2",
                                                                             "ComboBox_12#2"};
    QTest::newRow("centre number, country code, password")
        << "2103" + hexOf("123") + "2302" + hexOf("86") + "2406" + hexOf("580417") << QStringList{}
        << QStringList{"Edit_11=123", "Edit_1=86", "Edit_3=580417"};
    QTest::newRow("0x25 is the output box") << QByteArray("250101") << QStringList{} << QStringList{"ComboBox_14#1"};
}

// Same steps as dtu(), but with the SMS-Modem decoder and without removing spaces.
void TestParameterDecoder::smsModem()
{
    QFETCH(QByteArray, block);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    WatchedForm form;
    prepare(form);
    for (const QString &c : before)
        change(form, c);
    ApplySmsModemParameterBlock(block, form);
    for (const QString &c : after)
        QCOMPARE(stateOf(form, c), c);
}

void TestParameterDecoder::deviceIdTouchesNothingElse()
{
    WatchedForm form;
    prepare(form);
    // Eleven digits of device ID, 0x0B bytes of text. The written set must then hold Edit1 and
    // nothing else.
    ApplyParameterBlock("040B" + hexOf("38600071254"), form);
    QCOMPARE(form.text("Edit1"), QStringLiteral("38600071254"));
    QCOMPARE(form.written, QSet<QString>{"Edit1"});

    WatchedForm sms;
    prepare(sms);
    // The unknown identifier comes first, so the SMS-Modem decoder stops before writing any
    // control.
    ApplySmsModemParameterBlock("090101030100", sms);
    QVERIFY(sms.written.isEmpty());
}

// Items that only other pages write are skipped by their length in a DTU read.
void TestParameterDecoder::skippedIdentifiersChangeNothing()
{
    WatchedForm form;
    prepare(form);
    // Adjacent literals join into one block. Each item is skipped by its own length, including
    // C008 with eight bytes and 00 with two, so none of them writes a control.
    const QByteArray block = "810101" "C30101" "C4020E10" "930200FF" "940101" "830101"
                             "680101" "6C0141" "C008" "01121E0006000001" "00020000" "2903313233";
    ApplyParameterBlock(block, form);
    QVERIFY2(form.written.isEmpty(), qPrintable(QStringList(form.written.values()).join(',')));
}

void TestParameterDecoder::manyItemsNoLimit()
{
    QByteArray block;
    // 20000 items for the same identifier. The hex width passed to IntToHex matches the length
    // field 02, and only the last value, 19999, should remain.
    for (int i = 0; i < 20000; ++i)
        block += "0802" + TCommFun::IntToHex(quint64(i), 2);
    WatchedForm form;
    ApplyParameterBlock(block, form);
    QCOMPARE(form.text("Edit5"), QString::number(19999));
}

// Every identifier 0x00 to 0xFF with short, exact and overlong values: each writes
// only controls its own row names, and an unlisted one writes nothing.
void TestParameterDecoder::everyIdentifierStaysInItsControls()
{
    // The same sweep runs once for each decoder, each checked against its own table.
    for (bool smsMode : {false, true}) {
        const QVector<DecodeRow> &table = smsMode ? SmsModemDecodeTable() : DtuDecodeTable();
        for (int id = 0; id <= 0xFF; ++id) {
            QSet<QString> allowed;
            // Several rows may share an identifier, so the allowed set is the union of their
            // controls; an identifier with no row allows nothing.
            for (const DecodeRow &row : table)
                if (row.identifier == id)
                    for (const char *c : row.controls)
                        if (c)
                            allowed << QString::fromLatin1(c);
            // The value variants are zero length, one byte, two bytes, a length of 255 with only
            // one byte behind it, and a single dangling digit.
            for (const QByteArray &rest : {QByteArray("00"), QByteArray("0103"), QByteArray("02FFFF"),
                                           QByteArray("FF41"), QByteArray("0")}) {
                WatchedForm form;
                prepare(form);
                // The identifier is prefixed as two hex digits before the chosen tail.
                const QByteArray block = TCommFun::IntToHex(quint64(id), 1) + rest;
                smsMode ? ApplySmsModemParameterBlock(block, form) : ApplyParameterBlock(block, form);
                QVERIFY2((form.written - allowed).isEmpty(),
                         qPrintable(QStringLiteral("id %1 wrote %2").arg(id, 2, 16)
                                        .arg(QStringList((form.written - allowed).values()).join(','))));
            }
        }
    }
}

// Seeded random blocks of hex digits and stray characters, up to the largest a
// frame can carry: no crash, only named controls written, every selection valid.
void TestParameterDecoder::hostileBlocks()
{
    const QSet<QString> dtuNames = namesIn(DtuDecodeTable());
    const QSet<QString> smsNames = namesIn(SmsModemDecodeTable());
    const QByteArray alphabet = "0123456789ABCDEF0123456789ABCDEFabcdef G,\x7f";
    QRandomGenerator rng(86400);
    for (int round = 0; round < 400; ++round) {
        // Every 50th round uses the full frame size; the others use fewer than 1200 characters.
        const int size = round % 50 == 0 ? 2 * 65535 : int(rng.bounded(1200));
        QByteArray block(size, '0');
        for (char &c : block)
            c = round % 3 == 0 ? char(rng.bounded(256)) : alphabet.at(int(rng.bounded(alphabet.size())));
        for (bool smsMode : {false, true}) {
            WatchedForm form;
            prepare(form);
            smsMode ? ApplySmsModemParameterBlock(block, form) : ApplyParameterBlock(block, form);
            // A decoder may write only controls its own table names.
            QVERIFY((form.written - (smsMode ? smsNames : dtuNames)).isEmpty());
            for (const QString &name : std::as_const(form.written))
                QVERIFY(form.index(name) >= -1 && form.index(name) < qMax(1, int(form.items(name).size())));
        }
    }
}

// Runs the tests without a GUI application; WatchedForm stands in for the window.
QTEST_GUILESS_MAIN(TestParameterDecoder)
#include "test_parameter_decoder.moc"
