// The parameter block of every page write: item layout, conditions, page selector
// 99, and the refusals that keep an item from going out with a wrong length byte.
#include "pages/parameter_decoder.h"
#include "pages/form_setup.h"
#include "pages/parameter_decoder.h"
#include "pages/parameter_encoder.h"
#include "pages/parameter_write_table.h"
#include "platform/form.h"
#include "platform/text_codec.h"
#include "protocol/block_items.h"
#include "protocol/comm_fun.h"
#include <QRandomGenerator>
#include <QtTest>

namespace {

const QStringList OffOn = {"禁用", "启用"};
const QStringList Qos = {"最多1次", "最少1次", "1次"};
const QStringList AlarmTypes = {"HEX", "ASCII", "USC2"};
const QStringList Bauds = {"300", "600", "1200", "2400", "4800", "9600", "14400", "19200",
                           "38400", "57600", "115200", "230400", "460800", "921600"};

struct Choice { const char *name; QStringList items; int index; };
struct Box { const char *name; const char *text; };

// Every choice that some page writes, with its items and a valid selection.
const Choice Choices[] = {
    {"ComboBox13", {"None", "Normal", "Detail"}, 1}, {"ComboBox2", {"False", "True"}, 1},
    {"ComboBox3", OffOn, 0}, {"ComboBox4", {"低电平报警", "高电平报警", "电平跳变报警"}, 0},
    {"ComboBox5", {"低电平报警", "高电平报警", "电平跳变报警"}, 0}, {"ComboBox26", {"GPRS", "SMS"}, 0},
    {"ComboBox1", {"常规(Single)", "经纬度定位"}, 0}, {"ComboBox30", OffOn, 0},
    {"ComboBox31", {"关闭", "开启"}, 0},
    {"ComboBox6", {"UDP", "TCP", "MQTT", "HTTP"}, 1}, {"ComboBox7", {"兼容(Normal)", "透明(Transparent)", "常规(Single)"}, 0},
    {"ComboBox25", {"关闭", "启用"}, -1}, {"ComboBox32", {"不使用", "使用"}, 0},
    {"ComboBox8", Bauds, 10}, {"ComboBox9", {"5", "6", "7", "8", "9"}, 3}, {"ComboBox10", {"1", "2", "1.5"}, 2},
    {"ComboBox11", {"无校验", "奇校验", "偶校验", "Mark校验", "Space校验"}, 0},
    {"ComboBox12", {"无流控", "硬件流控", "软件流控"}, 0}, {"ComboBox15", {"小数据模式", "大数据模式"}, -1},
    {"ComboBox14", {"False", "True"}, 0}, {"ComboBox16", {"不输出", "输出"}, 1},
    {"ComboBox17", AlarmTypes, 1}, {"ComboBox18", AlarmTypes, 1}, {"ComboBox19", AlarmTypes, 1},
    {"ComboBox20", AlarmTypes, 1}, {"ComboBox21", AlarmTypes, 0}, {"ComboBox22", AlarmTypes, 0},
    {"ComboBox23", AlarmTypes, 0}, {"ComboBox24", AlarmTypes, 0},
    {"ComboBox27", OffOn, 1}, {"ComboBox28", OffOn, 0},
    {"ComboBox29", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 0},
    {"ComboBox33", {"不清除", "清除"}, 1}, {"ComboBox34", {"不发送", "发送"}, 0},
    {"ComboBox35", Qos, 0}, {"ComboBox36", Qos, 1}, {"ComboBox37", {"不设置", "设置"}, 1},
    {"ComboBox38", Qos, 2}, {"ComboBox39", {"POST", "GET"}, 0}, {"ComboBox40", {"不发送", "发送"}, 1},
    {"ComboBox41", {"不添加", "添加"}, 0}, {"ComboBox42", {"不过滤", "过滤"}, 1},
    {"ComboBox43", Qos, 0}, {"ComboBox44", Qos, 0}, {"ComboBox45", Qos, 0}, {"ComboBox46", Qos, 0},
};

const Box Boxes[] = {
    {"Edit1", "38600071254"}, {"Edit2", "13800138000"}, {"Edit3", "30"}, {"Edit4", "0"},
    {"Edit5", "60"}, {"Edit6", "1024"}, {"Edit7", "1"}, {"Edit8", "300"}, {"Edit10", "0571"},
    {"Edit15", "3"}, {"Edit87", "3600"},
    {"Edit16", "CMNET"}, {"Edit19", "192.168.1.10"}, {"Edit20", "5000"}, {"Edit22", "0"},
    {"Edit9", "05597955"}, {"Edit23", "580417"},
    {"Edit53", "0"}, {"Edit54", "13900000001"},
    {"Edit70", "AB"}, {"Edit74", "off"},
    {"DateTimePicker1", "18:30:00"}, {"DateTimePicker2", "06:00:00"},
    {"Edit90", "mqtt.example.com"}, {"Edit91", "1883"}, {"Edit92", "dtu-1"}, {"Edit105", "60"},
    {"Memo3", "up/1"}, {"Memo4", "down/1"}, {"Memo5", "abc"}, {"Edit97", "will"}, {"Edit98", "gone"},
    {"Edit99", "http.example.com"}, {"Edit100", "80"}, {"Edit101", "/post"}, {"Edit102", "30"},
    {"Edit103", "120"}, {"Edit104", "X-Id: 1"},
};

// A window whose every page is ready to write.
void fill(MemoryForm &form)
{
    for (const Choice &c : Choices) {
        form.setItems(QString::fromLatin1(c.name), c.items);
        form.setIndex(QString::fromLatin1(c.name), c.index);
    }
    for (const Box &b : Boxes)
        form.setText(QString::fromLatin1(b.name), QString::fromUtf8(b.text));
}

// Changes written "Name=text", "Name#index", "Name+" (tick) or "Name-" (untick).
void change(Form &form, const QStringList &changes)
{
    for (const QString &c : changes) {
        const qsizetype at = c.indexOf(QRegularExpression(QStringLiteral("[=#+-]")));
        const QString name = c.left(at);
        const QString arg = c.mid(at + 1);
        switch (c.at(at).unicode()) {
        case '=': form.setText(name, arg); break;
        case '#': form.setIndex(name, arg.toInt()); break;
        case '+': form.setChecked(name, true); break;
        case '-': form.setChecked(name, false); break;
        }
    }
}

BlockBuild build(int page, const QStringList &changes = {})
{
    MemoryForm form;
    fill(form);
    change(form, changes);
    return BuildParameterBlock(page, form);
}

QByteArray hexOf(const QByteArray &bytes) { return TCommFun::BytesToHex(bytes); }
QByteArray hexOf(const char *text) { return TCommFun::BytesToHex(QByteArray(text)); }

// The items of a block as hex, each "IDLLVALUE".
QByteArrayList itemsOf(const QByteArray &block)
{
    QByteArrayList out;
    for (const BlockItem &item : SplitBlockItems(hexOf(block)))
        out << TCommFun::IntToHex(item.identifier, 1) + TCommFun::IntToHex(item.length, 1) + item.value;
    return out;
}

QByteArray itemWithId(const QByteArray &block, int id)
{
    const QByteArray prefix = TCommFun::IntToHex(quint64(id), 1);
    for (const QByteArray &item : itemsOf(block))
        if (item.startsWith(prefix))
            return item;
    return {};
}

} // namespace

class TestParameterEncoder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(TextCodec::setCodePage("GBK")); }
    void localPageInFull();
    void items_data();
    void items();
    void absentItems_data();
    void absentItems();
    void wholeBlocks_data();
    void wholeBlocks();
    void blockSizes_data();
    void blockSizes();
    void setAllIsLocalApnSerial();
    void otherSelectorsAreEmpty_data();
    void otherSelectorsAreEmpty();
    void refusals_data();
    void refusals();
    void refusalMessages();
    void readBackGivesTheSameWindow();
    void everyBuiltItemIsSizedRight();
    void disabledListsLeftEmptyByAReadTravelAsDesigned();
    void cutCharacterIsNotSentBack();
    void smsModemRefusals_data();
    void smsModemRefusals();
};

void TestParameterEncoder::localPageInFull()
{
    const BlockBuild b = build(1);
    QVERIFY(b.ok());
    const QByteArrayList expected = {
        "040B3338363030303731323534", "050B3133383030313338303030", "0602001E", "07020000",
        "0802003C", "09020400", "0A020001", "0B02012C", "0C0101", "0E0430353731", "0F0101",
        "1000", "11022C2C", "120100", "130100", "140100", "15020003", "810100", "C50100",
        "C30100", "C4020E10", "C60100",
    };
    QCOMPARE(itemsOf(b.block.bytes), expected);
    QCOMPARE(b.block.bytes.left(13), QByteArray("\x04\x0B" "38600071254"));
    QCOMPARE(b.block.lengthHex, BlockLengthHex(b.block.bytes.size()));
}

void TestParameterEncoder::items_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("item");

    QTest::newRow("heartbeat 60") << 1 << QStringList{"Edit5=60"} << 0x08 << QByteArray("0802003C");
    QTest::newRow("reboot interval 86400") << 1 << QStringList{"Edit85=86400"} << 0x70 << QByteArray("700400015180");
    QTest::newRow("reboot interval at the u32 top") << 1 << QStringList{"Edit85=4294967295"} << 0x70
                                                   << QByteArray("7004FFFFFFFF");
    QTest::newRow("u16 at its top, blanks around") << 1 << QStringList{"Edit3= 65535 "} << 0x06 << QByteArray("0602FFFF");
    QTest::newRow("SMS numbers empty") << 1 << QStringList{} << 0x11 << QByteArray("11022C2C");
    QTest::newRow("SMS numbers, first only") << 1 << QStringList{"Edit12=13800138000"} << 0x11
                                             << "110D" + hexOf("13800138000,,");
    QTest::newRow("SMS numbers, all three") << 1 << QStringList{"Edit12=1", "Edit13=22", "Edit14=333"} << 0x11
                                            << "1108" + hexOf("1,22,333");
    QTest::newRow("SIM serial when filled") << 1 << QStringList{"Edit83=8986"} << 0x28 << "2804" + hexOf("8986");
    QTest::newRow("setting server IP when switched on") << 1 << QStringList{"ComboBox31#1", "Edit88=1.2.3.4", "Edit89=9000"}
                                                        << 0xC7 << "C707" + hexOf("1.2.3.4");
    QTest::newRow("setting server port when switched on") << 1 << QStringList{"ComboBox31#1", "Edit89=9000"}
                                                          << 0xC8 << QByteArray("C8022328");
    QTest::newRow("two Chinese characters count 4 bytes") << 1 << QStringList{"Edit2=中文"} << 0x05
                                                          << QByteArray("0504D6D0CEC4");
    QTest::newRow("default device name") << 2 << QStringList{} << 0x26
                                         << "2620" + hexOf("00300035003500390037003900350035");
    QTest::newRow("login password packed") << 2 << QStringList{} << 0x27 << QByteArray("2703580417");
    QTest::newRow("login password with hex letters") << 2 << QStringList{"Edit23=12ab9F"} << 0x27
                                                     << QByteArray("270312AB9F");
    QTest::newRow("multi-server on, empty server 2") << 2 << QStringList{"CheckBox4+", "ComboBox25#1"} << 0x2B
                                                     << QByteArray("2B00");
    QTest::newRow("multi-server on, empty port 2") << 2 << QStringList{"CheckBox4+", "ComboBox25#1"} << 0x2C
                                                   << QByteArray("2C00");
    QTest::newRow("multi-server on, port 3 set") << 2 << QStringList{"CheckBox4+", "ComboBox25#0", "Edit81=8080"}
                                                 << 0x2E << QByteArray("2E021F90");
    QTest::newRow("multi-server switch") << 2 << QStringList{"CheckBox4+", "ComboBox25#1"} << 0x16 << QByteArray("160101");
    QTest::newRow("baud 115200") << 3 << QStringList{} << 0x30 << QByteArray("30040001C200");
    QTest::newRow("data bits 8") << 3 << QStringList{} << 0x31 << QByteArray("310108");
    QTest::newRow("stop bits 1.5") << 3 << QStringList{} << 0x32 << QByteArray("320103");
    QTest::newRow("flow control none") << 3 << QStringList{} << 0x34 << QByteArray("340101");
    QTest::newRow("data mode when enabled") << 3 << QStringList{"CheckBox5+", "ComboBox15#1"} << 0x2A
                                            << QByteArray("2A0101");
    QTest::newRow("USC2 message") << 6 << QStringList{"ComboBox17#2"} << 0x64 << "6408" + hexOf("00410042");
    QTest::newRow("ASCII message") << 6 << QStringList{"ComboBox17#1"} << 0x64 << QByteArray("64024142");
    QTest::newRow("HEX message goes unconverted") << 6 << QStringList{"ComboBox17#0", "Edit70=0D0A"} << 0x64
                                                  << "6404" + hexOf("0D0A");
    QTest::newRow("alarm type index+1") << 6 << QStringList{"ComboBox18#2"} << 0x61 << QByteArray("610103");
    QTest::newRow("USC2 message of 63 characters")
        << 6 << QStringList{"ComboBox17#2", "Edit70=" + QString(63, QLatin1Char('A'))} << 0x64
        << "64FC" + hexOf(QByteArray("0041").repeated(63));
    QTest::newRow("will content of 255 bytes") << 13 << QStringList{"Edit98=" + QString(255, QLatin1Char('w'))}
                                               << 0x5E << "5EFF" + hexOf(QByteArray(255, 'w'));
    QTest::newRow("HTTP method 1 byte in 0x70") << 14 << QStringList{"ComboBox39#1"} << 0x70 << QByteArray("700101");
    QTest::newRow("HTTP time-out u8") << 14 << QStringList{"Edit102=255"} << 0x74 << QByteArray("7401FF");
}

void TestParameterEncoder::items()
{
    QFETCH(int, page);
    QFETCH(QStringList, changes);
    QFETCH(int, id);
    QFETCH(QByteArray, item);
    const BlockBuild b = build(page, changes);
    QVERIFY2(b.ok(), qPrintable(b.refusal.control));
    QCOMPARE(itemWithId(b.block.bytes, id), item);
}

void TestParameterEncoder::absentItems_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("local page, empty optional boxes, server off") << 1 << QStringList{}
                                                               << QList<int>{0x28, 0x70, 0xC7, 0xC8};
    // The unselected multi-server box refuses nothing while it does not travel.
    QTest::newRow("multi-server unticked") << 2 << QStringList{"CheckBox4-", "Edit78=1.1.1.1", "Edit79=1"}
                                           << QList<int>{0x16, 0x2B, 0x2C, 0x2D, 0x2E};
    QTest::newRow("data mode not enabled") << 3 << QStringList{"CheckBox5-"} << QList<int>{0x2A};
}

void TestParameterEncoder::absentItems()
{
    QFETCH(int, page);
    QFETCH(QStringList, changes);
    QFETCH(QList<int>, ids);
    const BlockBuild b = build(page, changes);
    QVERIFY(b.ok());
    for (int id : ids)
        QVERIFY2(itemWithId(b.block.bytes, id).isEmpty(), qPrintable(QString::number(id, 16)));
}

void TestParameterEncoder::wholeBlocks_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("serial page") << 3 << QStringList{} << QByteArray("30040001C200310108320103330100340101");
    QTest::newRow("light record") << 7 << QStringList{} << QByteArray("C00801121E0006000001");
    QTest::newRow("light record, both off, address 10")
        << 7 << QStringList{"ComboBox27#0", "DateTimePicker1=0:05", "DateTimePicker2=23:59:59", "ComboBox29#9"}
        << QByteArray("C00803000500173B3B0A");
    QTest::newRow("subscribe 2") << 16 << QStringList{"ComboBox43#1"} << QByteArray("6003616263610101");
    QTest::newRow("will option and QoS") << 11 << QStringList{} << QByteArray("5B01015C0102");
    QTest::newRow("grouped SMS numbers") << 5 << QStringList{}
                                         << "830101500B" + hexOf("13900000001") + "51005200530054005500560057005800"
                                            "59005A005B005C005D005E005F00";
    QTest::newRow("APN and servers, multi-server rows before the VPN switch")
        << 2 << QStringList{"CheckBox4+", "ComboBox25#1", "Edit78=b2", "Edit79=7001"}
        << "0105" + hexOf("CMNET") + "02000300200C" + hexOf("192.168.1.10") + "21021388220101230100"
               "240025020000" "2620" + hexOf("00300035003500390037003900350035") + "2703580417"
               "1601012B02" + hexOf("b2") + "2C021B592D002E00C90100";
    QTest::newRow("position page") << 4 << QStringList{} << QByteArray("93020000940100");
    QTest::newRow("IO alarm types and messages")
        << 6 << QStringList{"ComboBox23#2", "Edit76=A"}
        << "6001026101026201026301026402" + hexOf("AB") + "650066006700"
               "6801016901016A01036B0101" "6C03" + hexOf("off") + "6D00" "6E04" + hexOf("0041") + "6F00";
    QTest::newRow("MQTT server and login")
        << 8 << QStringList{}
        << "5010" + hexOf("mqtt.example.com") + "5102075B5205" + hexOf("dtu-1") + "53005400550101"
               "5602003C5F0100";
    QTest::newRow("HTTP server") << 14 << QStringList{}
                                 << "7110" + hexOf("http.example.com") + "720200507305" + hexOf("/post")
                                        + "74011E75020078700100790101";
    QTest::newRow("HTTP other") << 15 << QStringList{} << "7601007707" + hexOf("X-Id: 1") + "780101";
}

void TestParameterEncoder::wholeBlocks()
{
    QFETCH(int, page);
    QFETCH(QStringList, changes);
    QFETCH(QByteArray, hex);
    const BlockBuild b = build(page, changes);
    QVERIFY(b.ok());
    QCOMPARE(hexOf(b.block.bytes), hex);
}

void TestParameterEncoder::blockSizes_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QByteArray>("lengthHex");
    QTest::newRow("position page") << 4 << QByteArray("0007");
    QTest::newRow("light record") << 7 << QByteArray("000A");
    QTest::newRow("will option and QoS") << 11 << QByteArray("0006");
    QTest::newRow("local page") << 1 << QByteArray("0061");
}

void TestParameterEncoder::blockSizes()
{
    QFETCH(int, page);
    QFETCH(QByteArray, lengthHex);
    const BlockBuild b = build(page);
    QVERIFY(b.ok());
    QCOMPARE(b.block.lengthHex, lengthHex);
    QCOMPARE(TCommFun::HexToInt(lengthHex), qint64(b.block.bytes.size()));
}

void TestParameterEncoder::setAllIsLocalApnSerial()
{
    const QStringList changes = {"CheckBox4+", "ComboBox25#1", "CheckBox5+", "ComboBox15#0",
                                 "ComboBox31#1", "Edit88=cfg.example.com", "Edit89=7000"};
    const BlockBuild all = build(99, changes);
    QVERIFY(all.ok());
    const QByteArray joined = build(1, changes).block.bytes + build(2, changes).block.bytes
                              + build(3, changes).block.bytes;
    QCOMPARE(all.block.bytes, joined);
    QCOMPARE(all.block.lengthHex, BlockLengthHex(joined.size()));
}

void TestParameterEncoder::otherSelectorsAreEmpty_data()
{
    QTest::addColumn<int>("page");
    for (int page : {0, 20, 98, 100, -1})
        QTest::newRow(qPrintable(QString::number(page))) << page;
}

void TestParameterEncoder::otherSelectorsAreEmpty()
{
    QFETCH(int, page);
    const BlockBuild b = build(page);
    QVERIFY(b.ok());
    QVERIFY(b.block.bytes.isEmpty());
    QCOMPARE(b.block.lengthHex, QByteArray("0000"));
}

void TestParameterEncoder::refusals_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("id");
    using R = BlockRefusal;
    const QString long300(300, QLatin1Char('9'));

    QTest::newRow("u16 too large") << 1 << QStringList{"Edit5=70000"} << int(R::TooLarge) << "Edit5" << 0x08;
    QTest::newRow("u16 negative") << 1 << QStringList{"Edit5=-1"} << int(R::Negative) << "Edit5" << 0x08;
    QTest::newRow("u16 empty") << 1 << QStringList{"Edit5="} << int(R::NotANumber) << "Edit5" << 0x08;
    QTest::newRow("u16 letter O") << 1 << QStringList{"Edit5=6O"} << int(R::NotANumber) << "Edit5" << 0x08;
    QTest::newRow("u16 exponent") << 1 << QStringList{"Edit5=1e3"} << int(R::NotANumber) << "Edit5" << 0x08;
    QTest::newRow("u16 full-width digits") << 1 << QStringList{"Edit5=６０"} << int(R::NotANumber) << "Edit5" << 0x08;
    QTest::newRow("u16 endless digits") << 1 << QStringList{"Edit3=" + long300} << int(R::TooLarge) << "Edit3" << 0x06;
    QTest::newRow("u32 one past the top") << 1 << QStringList{"Edit85=4294967296"} << int(R::TooLarge) << "Edit85" << 0x70;
    QTest::newRow("u8 too large") << 14 << QStringList{"Edit102=256"} << int(R::TooLarge) << "Edit102" << 0x74;
    QTest::newRow("device ID too short") << 1 << QStringList{"Edit1=3860007125"} << int(R::WrongLength) << "Edit1" << 0x04;
    QTest::newRow("device ID in wide characters") << 1 << QStringList{"Edit1=中中中中中中中中中中中"}
                                                  << int(R::WrongLength) << "Edit1" << 0x04;
    QTest::newRow("zone too long") << 1 << QStringList{"Edit10=05712"} << int(R::WrongLength) << "Edit10" << 0x0E;
    QTest::newRow("text of 300 bytes") << 1 << QStringList{"Edit2=" + long300} << int(R::TextTooLong) << "Edit2" << 0x05;
    QTest::newRow("Chinese text of 256 bytes") << 1 << QStringList{"Edit11=" + QString(128, QChar(0x4E2D))}
                                               << int(R::TextTooLong) << "Edit11" << 0x10;
    QTest::newRow("will content of 256 bytes") << 13 << QStringList{"Edit98=" + QString(256, QLatin1Char('w'))}
                                               << int(R::TextTooLong) << "Edit98" << 0x5E;
    QTest::newRow("SMS number list too long, the longest box named")
        << 1 << QStringList{"Edit12=" + QString(100, QLatin1Char('1')), "Edit13=" + QString(200, QLatin1Char('2'))}
        << int(R::TextTooLong) << "Edit13" << 0x11;
    QTest::newRow("control number holding the separator") << 1 << QStringList{"Edit13=1,2"} << int(R::HoldsComma)
                                                          << "Edit13" << 0x11;
    QTest::newRow("USC2 message of 64 characters") << 6 << QStringList{"ComboBox18#2", "Edit71=" + QString(64, QLatin1Char('A'))}
                                                   << int(R::Ucs2TooLong) << "Edit71" << 0x65;
    QTest::newRow("device name of 64 characters") << 2 << QStringList{"Edit9=" + QString(64, QLatin1Char('n'))}
                                                  << int(R::Ucs2TooLong) << "Edit9" << 0x26;
    QTest::newRow("index with no selection") << 1 << QStringList{"ComboBox13#-1"} << int(R::NoSelection) << "ComboBox13" << 0x0C;
    QTest::newRow("baud with no selection") << 3 << QStringList{"ComboBox8#-1"} << int(R::NoSelection) << "ComboBox8" << 0x30;
    QTest::newRow("index+1 with no selection") << 3 << QStringList{"ComboBox10#-1"} << int(R::NoSelection) << "ComboBox10" << 0x32;
    QTest::newRow("multi-server ticked, no selection") << 2 << QStringList{"CheckBox4+"} << int(R::NoSelection) << "ComboBox25" << 0x16;
    QTest::newRow("backup port 2 too large") << 2 << QStringList{"CheckBox4+", "ComboBox25#0", "Edit79=70000"}
                                             << int(R::TooLarge) << "Edit79" << 0x2C;
    QTest::newRow("password of five digits") << 2 << QStringList{"Edit23=58041"} << int(R::WrongLength) << "Edit23" << 0x27;
    QTest::newRow("password with a non-hex letter") << 2 << QStringList{"Edit23=58041G"} << int(R::NotHexDigits) << "Edit23" << 0x27;
    QTest::newRow("switch-on time past midnight") << 7 << QStringList{"DateTimePicker1=24:00:00"} << int(R::BadTime)
                                                  << "DateTimePicker1" << 0xC0;
    QTest::newRow("switch-off time not a time") << 7 << QStringList{"DateTimePicker2=late"} << int(R::BadTime)
                                                << "DateTimePicker2" << 0xC0;
    QTest::newRow("module address with no selection") << 7 << QStringList{"ComboBox29#-1"} << int(R::NoSelection)
                                                      << "ComboBox29" << 0xC0;
    QTest::newRow("character outside the code page") << 1 << QStringList{"Edit2=" + QString::fromUtf8("\xF0\x9F\x98\x80")}
                                                     << int(R::Unencodable) << "Edit2" << 0x05;
    QTest::newRow("set-all stops at the serial page") << 99 << QStringList{"ComboBox9#-1"} << int(R::NoSelection)
                                                      << "ComboBox9" << 0x31;
}

void TestParameterEncoder::refusals()
{
    QFETCH(int, page);
    QFETCH(QStringList, changes);
    QFETCH(int, reason);
    QFETCH(QString, control);
    QFETCH(int, id);
    const BlockBuild b = build(page, changes);
    QVERIFY(!b.ok());
    QCOMPARE(int(b.refusal.reason), reason);
    QCOMPARE(b.refusal.control, control);
    QCOMPARE(b.refusal.identifier, id);
    QVERIFY(b.block.bytes.isEmpty());
    QCOMPARE(b.block.lengthHex, QByteArray("0000"));
}

// Every reason has its own wording in both languages, and names the field.
void TestParameterEncoder::refusalMessages()
{
    QStringList seen;
    for (int reason = BlockRefusal::NotANumber; reason <= BlockRefusal::HoldsComma; ++reason) {
        BlockRefusal r;
        r.reason = BlockRefusal::Reason(reason);
        r.control = QStringLiteral("Edit5");
        r.limit = 65535;
        r.actual = 70000;
        const QString en = RefusalMessage(r, QStringLiteral("Heartbeat Interval(S)"), QStringLiteral("EN"));
        const QString cn = RefusalMessage(r, QStringLiteral("心跳周期(S)"), QStringLiteral("CN"));
        QVERIFY2(en.contains(QLatin1String("Heartbeat Interval(S)")), qPrintable(en));
        QVERIFY2(cn.contains(QStringLiteral("心跳周期(S)")), qPrintable(cn));
        QVERIFY(!seen.contains(en) && !seen.contains(cn));
        seen << en << cn;
    }
    BlockRefusal tooLarge;
    tooLarge.reason = BlockRefusal::TooLarge;
    tooLarge.limit = 65535;
    QVERIFY(RefusalMessage(tooLarge, QStringLiteral("Local Port"), QStringLiteral("EN")).contains(QLatin1String("65535")));
    QVERIFY(RefusalMessage(BlockRefusal{}, QStringLiteral("x"), QStringLiteral("EN")).isEmpty());
}

// What a page writes, a read of the same block shows again (apart from the items
// the reader maps elsewhere or skips).
void TestParameterEncoder::readBackGivesTheSameWindow()
{
    const QList<int> notReadBack = {0x81, 0xC3, 0xC4, 0x70};
    const QStringList changes = {"CheckBox4+", "ComboBox25#1", "Edit78=b2.example.com", "Edit79=7001",
                                 "Edit80=b3.example.com", "Edit81=7002", "CheckBox5+", "ComboBox15#1",
                                 "ComboBox31#1", "Edit88=cfg.example.com", "Edit89=7000", "Edit83=898600",
                                 "Edit12=111", "Edit14=333", "Edit17=用户", "Edit9=设备一号", "Edit23=0A0B0C"};
    for (int page : {99, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}) {
        MemoryForm written;
        fill(written);
        change(written, changes);
        const BlockBuild b = BuildParameterBlock(page, written);
        QVERIFY(b.ok());

        MemoryForm read;
        for (const Choice &c : Choices)
            read.setItems(QString::fromLatin1(c.name), c.items);
        ApplyParameterBlock(hexOf(b.block.bytes), read);

        for (const WriteItem &row : WriteItemsOf(page)) {
            if (page == 99 && notReadBack.contains(row.identifier))
                continue;
            for (const char *control : row.controls) {
                if (!control)
                    continue;
                const QString name = QString::fromLatin1(control);
                if (name.startsWith(QLatin1String("ComboBox")) && !row.controls[1]) {
                    QVERIFY2(read.index(name) == written.index(name), control);
                } else if (!name.startsWith(QLatin1String("ComboBox"))) {
                    QVERIFY2(read.text(name) == written.text(name),
                             qPrintable(name + ": " + read.text(name) + " / " + written.text(name)));
                }
            }
        }
    }
}

// Seeded random windows: a build either refuses, or every item's length byte equals
// its value's size and the items fill the block exactly.
void TestParameterEncoder::everyBuiltItemIsSizedRight()
{
    const QStringList pool = {"", "0", "255", "256", "65535", "65536", "4294967296", "-3", " 7 ", "abc",
                              "580417", "38600071254", "0571", "12:00:00", "中文", "AB"};
    QRandomGenerator rng(7053);
    int built = 0;
    for (int round = 0; round < 600; ++round) {
        MemoryForm form;
        fill(form);
        const int page = QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 99}
                             .at(int(rng.bounded(20)));
        for (const WriteItem &row : WriteItemsOf(page)) {
            for (const char *control : row.controls) {
                if (!control || rng.bounded(3) != 0)
                    continue;
                const QString name = QString::fromLatin1(control);
                if (name.startsWith(QLatin1String("ComboBox"))) {
                    form.setIndex(name, int(rng.bounded(form.items(name).size() + 1)) - 1);
                } else if (rng.bounded(4) == 0) {
                    QString text;
                    for (int i = int(rng.bounded(300)); i > 0; --i)
                        text += QChar(char16_t(rng.bounded(2) ? 0x4E00 + rng.bounded(200) : 0x21 + rng.bounded(90)));
                    form.setText(name, text);
                } else {
                    form.setText(name, pool.at(int(rng.bounded(pool.size()))));
                }
            }
            if (row.when.kind == WriteCondition::Checked)
                form.setChecked(QString::fromLatin1(row.when.control), rng.bounded(2));
        }
        const BlockBuild b = BuildParameterBlock(page, form);
        if (!b.ok()) {
            QVERIFY(b.block.bytes.isEmpty());
            continue;
        }
        ++built;
        qsizetype total = 0;
        for (const BlockItem &item : SplitBlockItems(hexOf(b.block.bytes))) {
            QCOMPARE(item.value.size(), 2 * qsizetype(item.length));
            total += 2 + item.length;
        }
        QCOMPARE(total, b.block.bytes.size());
        QCOMPARE(b.block.lengthHex, BlockLengthHex(total));
    }
    QVERIFY(built > 50); // the loop must exercise successful builds, not only refusals
}

// A device text whose last byte is half a GBK character shows a replacement
// character, and writing it back is refused instead of losing the byte.
void TestParameterEncoder::cutCharacterIsNotSentBack()
{
    MemoryForm form;
    fill(form);
    ApplyParameterBlock("100261D6", form);
    QCOMPARE(form.text("Edit11"), QString("a") + QChar(QChar::ReplacementCharacter));
    const BlockBuild b = BuildParameterBlock(1, form);
    QCOMPARE(int(b.refusal.reason), int(BlockRefusal::Unencodable));
    QCOMPARE(b.refusal.control, QString("Edit11"));
    QVERIFY(b.block.bytes.isEmpty());
}

void TestParameterEncoder::smsModemRefusals_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("id");
    using R = BlockRefusal;
    QTest::newRow("baud with no selection") << 1 << QStringList{"ComboBox_8#-1"} << int(R::NoSelection) << "ComboBox_8" << 0x04;
    QTest::newRow("control number holding the separator") << 1 << QStringList{"Edit_13=1,2"} << int(R::HoldsComma)
                                                          << "Edit_13" << 0x22;
    QTest::newRow("backup number the code page cannot carry") << 2 << QStringList{"Edit30=☎"} << int(R::Unencodable)
                                                              << "Edit30" << 0x56;
    QTest::newRow("USC2 message of 64 characters") << 3 << QStringList{"ComboBox_21#2", "Edit46=" + QString(64, QLatin1Char('x'))}
                                                   << int(R::Ucs2TooLong) << "Edit46" << 0x6E;
}

void TestParameterEncoder::smsModemRefusals()
{
    QFETCH(int, group);
    QFETCH(QStringList, changes);
    MemoryForm form;
    SetUpPageControls(form, QStringLiteral("CN"));
    QVERIFY(BuildSmsModemParameterBlock(group, form).ok()); // the design values travel
    change(form, changes);
    const BlockBuild b = BuildSmsModemParameterBlock(group, form);
    QTEST(int(b.refusal.reason), "reason");
    QTEST(b.refusal.control, "control");
    QTEST(b.refusal.identifier, "id");
    QVERIFY(b.block.bytes.isEmpty());
}

QTEST_GUILESS_MAIN(TestParameterEncoder)
// After a read the disabled IO alarm type list holds no selection (the read skips
// 0x81 and the user cannot choose): page 1 still goes out with its design choice,
// while the same list with no selection is refused where the user can choose.
void TestParameterEncoder::disabledListsLeftEmptyByAReadTravelAsDesigned()
{
    MemoryForm form;
    fill(form);
    form.setIndex("ComboBox26", -1);
    form.setEnabled("ComboBox26", false);
    const BlockBuild b = BuildParameterBlock(1, form);
    QVERIFY(b.ok());
    QCOMPARE(itemWithId(b.block.bytes, 0x81), QByteArray("810100"));
    form.setEnabled("ComboBox26", true);
    const BlockBuild refused = BuildParameterBlock(1, form);
    QCOMPARE(int(refused.refusal.reason), int(BlockRefusal::NoSelection));
    QCOMPARE(refused.refusal.control, QString("ComboBox26"));
}

#include "test_parameter_encoder.moc"
