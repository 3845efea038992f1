#pragma once
// The items of every page write, one row per item in block order: identifier,
// value kind, constant length byte, the control(s) it reads and the condition under
// which it travels. The encoder walks these rows; nothing else decides what a page
// write carries.
#include <QVector>

enum class ValueKind {
    Text,         // the text's bytes; length = byte count
    FixedText,    // the text's bytes; length constant, the text must match it
    U8,           // decimal text as 1, 2 or 4 bytes, most significant first
    U16,
    U32,
    U16OrEmpty,   // as U16, but an empty box travels as length 0 and no value
    ChoiceU8,     // the chosen item's text read as a decimal number
    ChoiceU32,
    Index,        // selected item index, first item 0
    IndexPlus1,   // selected item index + 1, first item 1
    Ucs2Hex,      // TextToUcs2Hex of the text, as ASCII hex digits
    PackedDigits, // six hex digits packed into three bytes
    List,         // three boxes joined with ","
    TextOrUcs2,   // a message: UCS-2 hex when its type box (controls[1]) has index 2
    LightRecord,  // the timed-light record (controls: on box, off box, on time, off time, address)
};

struct WriteCondition {
    enum Kind { Always, Filled, IndexAtLeast, Checked } kind = Always;
    const char *control = nullptr; // Filled: null means the row's own control
    int atLeast = 0;
};

namespace When {
constexpr WriteCondition Always{};
constexpr WriteCondition Filled{WriteCondition::Filled};
constexpr WriteCondition IndexAtLeast(const char *control, int n)
{ return {WriteCondition::IndexAtLeast, control, n}; }
constexpr WriteCondition Checked(const char *control)
{ return {WriteCondition::Checked, control, 0}; }
}

constexpr int CountLength = 0; // the length byte is the value's byte count

struct WriteItem {
    int identifier;
    ValueKind kind;
    int length;                // constant length byte, or CountLength
    const char *controls[5];   // controls[0] is the one named in a refusal
    WriteCondition when = When::Always;
};

// The rows of one page selector (1 to 19; 99 = 1, 2 and 3 in that order); none for
// any other selector.
QVector<WriteItem> WriteItemsOf(int pageSelector);

// The rows of the three SMS-Modem Set buttons: 1 the "SMS参数设置" page
// (SpeedButton11), 2 the output source number and the backup numbers
// (SpeedButton14), 3 the IO alarm types and messages (SpeedButton15); none for any
// other value. Every field travels under the identifier the SMS-Modem read fills it
// from, in the length and encoding that read takes, so a read followed by a write
// of unchanged fields sends back the items read. No DTU identifier is among them.
QVector<WriteItem> SmsModemWriteItemsOf(int group);
