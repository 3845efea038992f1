/*
 * Holds the fixed write rows of each page, one vector per page in the order the items go into the
 * block, and the two lookups the encoder takes them from. Each row gives the identifier, the
 * ValueKind that decides how its controls are read, the constant length byte or N, the controls,
 * and an optional When condition. A row without a condition always travels, so an empty Text box
 * still goes out as a zero-length item. WriteItemsOf indexes Pages by selector or joins pages 1 to
 * 3 for 99. SmsModemWriteItemsOf maps the three Set buttons to their vectors.
 */
#include "pages/parameter_write_table.h"

namespace {
using K = ValueKind;
// N marks a counted item: the length byte carries the value's byte count instead of a constant, as
// every Text, List, Ucs2Hex, TextOrUcs2 and U16OrEmpty row here uses.
constexpr int N = CountLength;

// "本地参数", local parameters.
const QVector<WriteItem> Page1 = {
    {0x04, K::FixedText, 11, {"Edit1"}},
    {0x05, K::Text, N, {"Edit2"}},
    {0x06, K::U16, 2, {"Edit3"}},
    {0x07, K::U16, 2, {"Edit4"}},
    {0x08, K::U16, 2, {"Edit5"}},
    {0x09, K::U16, 2, {"Edit6"}},
    {0x0A, K::U16, 2, {"Edit7"}},
    {0x0B, K::U16, 2, {"Edit8"}},
    {0x0C, K::Index, 1, {"ComboBox13"}},
    {0x0E, K::FixedText, 4, {"Edit10"}},
    {0x0F, K::Index, 1, {"ComboBox2"}},
    {0x10, K::Text, N, {"Edit11"}},
    {0x11, K::List, N, {"Edit12", "Edit13", "Edit14"}},
    {0x12, K::Index, 1, {"ComboBox3"}},
    {0x13, K::Index, 1, {"ComboBox4"}},
    {0x14, K::Index, 1, {"ComboBox5"}},
    {0x15, K::U16, 2, {"Edit15"}},
    {0x81, K::Index, 1, {"ComboBox26"}},
    {0x28, K::Text, N, {"Edit83"}, When::Filled},
    {0x70, K::U32, 4, {"Edit85"}, When::Filled},
    {0xC5, K::Index, 1, {"ComboBox1"}},
    {0xC3, K::Index, 1, {"ComboBox30"}},
    {0xC4, K::U16, 2, {"Edit87"}},
    {0xC6, K::Index, 1, {"ComboBox31"}},
    {0xC7, K::Text, N, {"Edit88"}, When::IndexAtLeast("ComboBox31", 1)},
    {0xC8, K::U16, 2, {"Edit89"}, When::IndexAtLeast("ComboBox31", 1)},
};

// "APN与服务器参数", APN and servers.
const QVector<WriteItem> Page2 = {
    {0x01, K::Text, N, {"Edit16"}},
    {0x02, K::Text, N, {"Edit17"}},
    {0x03, K::Text, N, {"Edit18"}},
    {0x20, K::Text, N, {"Edit19"}},
    {0x21, K::U16, 2, {"Edit20"}},
    {0x22, K::Index, 1, {"ComboBox6"}},
    {0x23, K::Index, 1, {"ComboBox7"}},
    {0x24, K::Text, N, {"Edit21"}},
    {0x25, K::U16, 2, {"Edit22"}},
    {0x26, K::Ucs2Hex, N, {"Edit9"}},
    {0x27, K::PackedDigits, 3, {"Edit23"}},
    {0x16, K::Index, 1, {"ComboBox25"}, When::Checked("CheckBox4")},
    {0x2B, K::Text, N, {"Edit78"}, When::Checked("CheckBox4")},
    {0x2C, K::U16OrEmpty, N, {"Edit79"}, When::Checked("CheckBox4")},
    {0x2D, K::Text, N, {"Edit80"}, When::Checked("CheckBox4")},
    {0x2E, K::U16OrEmpty, N, {"Edit81"}, When::Checked("CheckBox4")},
    {0xC9, K::Index, 1, {"ComboBox32"}},
};

// "串口参数", the device's own serial port.
const QVector<WriteItem> Page3 = {
    {0x30, K::ChoiceU32, 4, {"ComboBox8"}},
    {0x31, K::ChoiceU8, 1, {"ComboBox9"}},
    {0x32, K::IndexPlus1, 1, {"ComboBox10"}},
    {0x33, K::Index, 1, {"ComboBox11"}},
    {0x34, K::IndexPlus1, 1, {"ComboBox12"}},
    {0x2A, K::Index, 1, {"ComboBox15"}, When::Checked("CheckBox5")},
};

// "经纬度与时间参数", group "配置参数".
const QVector<WriteItem> Page4 = {
    {0x93, K::U16, 2, {"Edit53"}},
    {0x94, K::Index, 1, {"ComboBox14"}},
};

// Output source number and the sixteen backup SMS control numbers.
const QVector<WriteItem> Page5 = {
    {0x83, K::Index, 1, {"ComboBox16"}},
    {0x50, K::Text, N, {"Edit54"}},
    {0x51, K::Text, N, {"Edit55"}},
    {0x52, K::Text, N, {"Edit56"}},
    {0x53, K::Text, N, {"Edit57"}},
    {0x54, K::Text, N, {"Edit58"}},
    {0x55, K::Text, N, {"Edit59"}},
    {0x56, K::Text, N, {"Edit60"}},
    {0x57, K::Text, N, {"Edit61"}},
    {0x58, K::Text, N, {"Edit62"}},
    {0x59, K::Text, N, {"Edit63"}},
    {0x5A, K::Text, N, {"Edit64"}},
    {0x5B, K::Text, N, {"Edit65"}},
    {0x5C, K::Text, N, {"Edit66"}},
    {0x5D, K::Text, N, {"Edit67"}},
    {0x5E, K::Text, N, {"Edit68"}},
    {0x5F, K::Text, N, {"Edit69"}},
};

// IO alarm data types (1 "HEX", 2 "ASCII", 3 "USC2") and messages.
const QVector<WriteItem> Page6 = {
    {0x60, K::IndexPlus1, 1, {"ComboBox17"}},
    {0x61, K::IndexPlus1, 1, {"ComboBox18"}},
    {0x62, K::IndexPlus1, 1, {"ComboBox19"}},
    {0x63, K::IndexPlus1, 1, {"ComboBox20"}},
    {0x64, K::TextOrUcs2, N, {"Edit70", "ComboBox17"}},
    {0x65, K::TextOrUcs2, N, {"Edit71", "ComboBox18"}},
    {0x66, K::TextOrUcs2, N, {"Edit72", "ComboBox19"}},
    {0x67, K::TextOrUcs2, N, {"Edit73", "ComboBox20"}},
    {0x68, K::IndexPlus1, 1, {"ComboBox21"}},
    {0x69, K::IndexPlus1, 1, {"ComboBox22"}},
    {0x6A, K::IndexPlus1, 1, {"ComboBox23"}},
    {0x6B, K::IndexPlus1, 1, {"ComboBox24"}},
    {0x6C, K::TextOrUcs2, N, {"Edit74", "ComboBox21"}},
    {0x6D, K::TextOrUcs2, N, {"Edit75", "ComboBox22"}},
    {0x6E, K::TextOrUcs2, N, {"Edit76", "ComboBox23"}},
    {0x6F, K::TextOrUcs2, N, {"Edit77", "ComboBox24"}},
};

// "定时开关灯参数", the timed-light record.
const QVector<WriteItem> Page7 = {
    {0xC0, K::LightRecord, 8,
     {"ComboBox27", "ComboBox28", "DateTimePicker1", "DateTimePicker2", "ComboBox29"}},
};

// MQTT server and login.
const QVector<WriteItem> Page8 = {
    {0x50, K::Text, N, {"Edit90"}},
    {0x51, K::U16, 2, {"Edit91"}},
    {0x52, K::Text, N, {"Edit92"}},
    {0x53, K::Text, N, {"Edit93"}},
    {0x54, K::Text, N, {"Edit94"}},
    {0x55, K::Index, 1, {"ComboBox33"}},
    {0x56, K::U16, 2, {"Edit105"}},
    {0x5F, K::Index, 1, {"ComboBox34"}},
};

// MQTT topics with their QoS boxes.
const QVector<WriteItem> Page9 = {{0x57, K::Text, N, {"Memo3"}}, {0x59, K::Index, 1, {"ComboBox35"}}};
// Same shape as Page9 under 0x58 and 0x5A: a counted Memo text, then a one-byte index.
const QVector<WriteItem> Page10 = {{0x58, K::Text, N, {"Memo4"}}, {0x5A, K::Index, 1, {"ComboBox36"}}};

// MQTT will.
const QVector<WriteItem> Page11 = {{0x5B, K::Index, 1, {"ComboBox37"}}, {0x5C, K::Index, 1, {"ComboBox38"}}};
// Page12 and Page13 each hold a single counted text, so such a write sends that one box even when
// it is empty.
const QVector<WriteItem> Page12 = {{0x5D, K::Text, N, {"Edit97"}}};
const QVector<WriteItem> Page13 = {{0x5E, K::Text, N, {"Edit98"}}};

// HTTP server parameters.
const QVector<WriteItem> Page14 = {
    {0x71, K::Text, N, {"Edit99"}},
    {0x72, K::U16, 2, {"Edit100"}},
    {0x73, K::Text, N, {"Edit101"}},
    {0x74, K::U8, 1, {"Edit102"}},
    {0x75, K::U16, 2, {"Edit103"}},
    {0x70, K::Index, 1, {"ComboBox39"}},
    {0x79, K::Index, 1, {"ComboBox40"}},
};

// HTTP other parameters.
const QVector<WriteItem> Page15 = {
    {0x76, K::Index, 1, {"ComboBox41"}},
    {0x77, K::Text, N, {"Edit104"}},
    {0x78, K::Index, 1, {"ComboBox42"}},
};

// Pages 16 to 19 repeat one shape, a counted Memo text and its one-byte index, over 0x60 to 0x67.
// Page6 and SmsModemIoAlarm use the same identifiers with other kinds, so an identifier's meaning
// depends on which row list built the block.
const QVector<WriteItem> Page16 = {{0x60, K::Text, N, {"Memo5"}}, {0x61, K::Index, 1, {"ComboBox43"}}};
const QVector<WriteItem> Page17 = {{0x62, K::Text, N, {"Memo6"}}, {0x63, K::Index, 1, {"ComboBox44"}}};
const QVector<WriteItem> Page18 = {{0x64, K::Text, N, {"Memo7"}}, {0x65, K::Index, 1, {"ComboBox45"}}};
// Page19 is the last selector Pages holds. WriteItemsOf accepts up to 19 for that reason.
const QVector<WriteItem> Page19 = {{0x66, K::Text, N, {"Memo8"}}, {0x67, K::Index, 1, {"ComboBox46"}}};

// "SMS参数设置": type and protocol, service centre and terminal, the modem's
// own serial port, control numbers.
const QVector<WriteItem> SmsModemPage = {
    {0x01, K::Index, 1, {"ComboBox_1"}},
    {0x02, K::Index, 1, {"ComboBox_2"}},
    {0x03, K::Index, 1, {"ComboBox_3"}},
    {0x04, K::ChoiceU32, 4, {"ComboBox_8"}},
    {0x05, K::Index, 1, {"ComboBox_9"}},
    {0x06, K::Index, 1, {"ComboBox_10"}},
    {0x07, K::Index, 1, {"ComboBox_11"}},
    {0x08, K::Index, 1, {"ComboBox_12"}},
    {0x20, K::Text, N, {"Edit_2"}},
    {0x21, K::Text, N, {"Edit_11"}},
    {0x22, K::List, N, {"Edit_12", "Edit_13", "Edit_14"}},
    {0x23, K::Text, N, {"Edit_1"}},
    {0x24, K::Text, N, {"Edit_3"}},
};

// "扩展参数", first Set button: the output source number, which the read fills
// from both 0x25 and 0x83 (both travel, so neither stays behind on the modem), and
// the sixteen backup numbers.
const QVector<WriteItem> SmsModemNumbers = {
    {0x25, K::Index, 1, {"ComboBox_14"}},
    {0x50, K::Text, N, {"Edit24"}},
    {0x51, K::Text, N, {"Edit25"}},
    {0x52, K::Text, N, {"Edit26"}},
    {0x53, K::Text, N, {"Edit27"}},
    {0x54, K::Text, N, {"Edit28"}},
    {0x55, K::Text, N, {"Edit29"}},
    {0x56, K::Text, N, {"Edit30"}},
    {0x57, K::Text, N, {"Edit31"}},
    {0x58, K::Text, N, {"Edit32"}},
    {0x59, K::Text, N, {"Edit33"}},
    {0x5A, K::Text, N, {"Edit34"}},
    {0x5B, K::Text, N, {"Edit35"}},
    {0x5C, K::Text, N, {"Edit36"}},
    {0x5D, K::Text, N, {"Edit37"}},
    {0x5E, K::Text, N, {"Edit38"}},
    {0x5F, K::Text, N, {"Edit39"}},
    {0x83, K::Index, 1, {"ComboBox_14"}},
};

// "扩展参数", second Set button: IO alarm data types (1 "HEX", 2 "ASCII", 3 "USC2")
// and messages, the types first so a read decodes each message by its own type.
const QVector<WriteItem> SmsModemIoAlarm = {
    {0x60, K::IndexPlus1, 1, {"ComboBox_15"}},
    {0x61, K::IndexPlus1, 1, {"ComboBox_16"}},
    {0x62, K::IndexPlus1, 1, {"ComboBox_17"}},
    {0x63, K::IndexPlus1, 1, {"ComboBox_18"}},
    {0x64, K::TextOrUcs2, N, {"Edit40", "ComboBox_15"}},
    {0x65, K::TextOrUcs2, N, {"Edit41", "ComboBox_16"}},
    {0x66, K::TextOrUcs2, N, {"Edit42", "ComboBox_17"}},
    {0x67, K::TextOrUcs2, N, {"Edit43", "ComboBox_18"}},
    {0x68, K::IndexPlus1, 1, {"ComboBox_19"}},
    {0x69, K::IndexPlus1, 1, {"ComboBox_20"}},
    {0x6A, K::IndexPlus1, 1, {"ComboBox_21"}},
    {0x6B, K::IndexPlus1, 1, {"ComboBox_22"}},
    {0x6C, K::TextOrUcs2, N, {"Edit44", "ComboBox_19"}},
    {0x6D, K::TextOrUcs2, N, {"Edit45", "ComboBox_20"}},
    {0x6E, K::TextOrUcs2, N, {"Edit46", "ComboBox_21"}},
    {0x6F, K::TextOrUcs2, N, {"Edit47", "ComboBox_22"}},
};

// Index 0 is null so a selector indexes the array directly. WriteItemsOf checks 1 to 19 before
// dereferencing, so the null is never read.
const QVector<WriteItem> *const Pages[] = {
    nullptr, &Page1, &Page2, &Page3, &Page4, &Page5, &Page6, &Page7, &Page8, &Page9, &Page10,
    &Page11, &Page12, &Page13, &Page14, &Page15, &Page16, &Page17, &Page18, &Page19,
};
} // namespace

QVector<WriteItem> WriteItemsOf(int pageSelector)
{
    // The three pages are joined in order. Their identifiers do not overlap, so each item occurs
    // once in the combined block, and a refusal in page 2 stops the build before any page 3 row.
    if (pageSelector == 99)
        return Page1 + Page2 + Page3;
    // The range check keeps Pages[0] and any index past the array unread.
    if (pageSelector >= 1 && pageSelector <= 19)
        return *Pages[pageSelector];
    // No rows reach buildFrom, which then returns an empty block that is not a refusal.
    return {};
}

QVector<WriteItem> SmsModemWriteItemsOf(int group)
{
    switch (group) {
    // This mixes Index rows, a ChoiceU32 whose item text is the value under 0x04, and a three-box
    // List under 0x22 whose parts may not contain commas.
    case 1: return SmsModemPage;
    // ComboBox_14 travels twice, as 0x25 first and 0x83 last, with the same index in both. A
    // disabled box with no selection is refused, or falls back to its design choice, twice in the
    // same way.
    case 2: return SmsModemNumbers;
    // Each message row names its type box in controls[1], the box of the IndexPlus1 row four
    // identifiers earlier: 0x64 reads ComboBox_15 of 0x60, and 0x6C reads ComboBox_19 of 0x68.
    case 3: return SmsModemIoAlarm;
    // Any other group gives no rows and, through buildFrom, an empty block rather than a refusal.
    default: return {};
    }
}
