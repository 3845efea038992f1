/*
 * Turns a parameter block read from the device into control values on the Form. SplitBlockItems
 * cuts the hex block into items, and each identifier is looked up in a 256-slot index built once
 * from the DTU or SMS-Modem table. apply then converts the item's hex digits according to the
 * row's DecodeKind and sets the text, selection or visibility of the row's controls. Items are
 * applied in block order, so later items see the Form as earlier ones left it.
 */
#include "pages/parameter_decoder.h"
#include "platform/text_codec.h"
#include "protocol/block_items.h"
#include "protocol/comm_fun.h"
#include "protocol/ucs2_text.h"
#include <array>
#include <limits>

namespace {
using K = DecodeKind;

// Each row ties one identifier to a decode kind and its controls. The first control is the one
// written; for Visibility, TextShown, List and Message the further names are controls the kind
// also touches.
const QVector<DecodeRow> DtuTable = {
    {0x01, K::Text, {"Edit16"}},
    {0x02, K::Text, {"Edit17"}},
    {0x03, K::Text, {"Edit18"}},
    {0x04, K::Text, {"Edit1"}},
    {0x05, K::Text, {"Edit2"}},
    {0x06, K::Number, {"Edit3"}},
    {0x07, K::Number, {"Edit4"}},
    {0x08, K::Number, {"Edit5"}},
    {0x09, K::Number, {"Edit6"}},
    {0x0A, K::Number, {"Edit7"}},
    {0x0B, K::Number, {"Edit8"}},
    {0x0C, K::Index, {"ComboBox13"}},
    {0x0D, K::Visibility, {"Label90", "Edit48", "Label91", "Edit49"}},
    {0x0E, K::Text, {"Edit10"}},
    {0x0F, K::Index, {"ComboBox2"}},
    {0x10, K::Text, {"Edit11"}},
    {0x11, K::List, {"Edit12", "Edit13", "Edit14"}},
    {0x12, K::Index, {"ComboBox3"}},
    {0x13, K::Index, {"ComboBox4"}},
    {0x14, K::Index, {"ComboBox5"}},
    {0x15, K::Number, {"Edit15"}},
    {0x16, K::Index, {"ComboBox25"}},
    {0x20, K::Text, {"Edit19"}},
    {0x21, K::Number, {"Edit20"}},
    {0x22, K::Index, {"ComboBox6"}},
    {0x23, K::Index, {"ComboBox7"}},
    {0x24, K::Text, {"Edit21"}},
    {0x25, K::Number, {"Edit22"}},
    {0x26, K::Ucs2Hex, {"Edit9"}},
    {0x27, K::RawDigits, {"Edit23"}},
    {0x28, K::Text, {"Edit83"}},
    {0x2A, K::Index, {"ComboBox15"}},
    {0x2B, K::Text, {"Edit78"}},
    {0x2C, K::Number, {"Edit79"}},
    {0x2D, K::Text, {"Edit80"}},
    {0x2E, K::Number, {"Edit81"}},
    {0x30, K::ItemText, {"ComboBox8"}},
    {0x31, K::ItemText, {"ComboBox9"}},
    {0x32, K::IndexMinus1, {"ComboBox10"}},
    {0x33, K::Index, {"ComboBox11"}},
    {0x34, K::IndexMinus1, {"ComboBox12"}},
    {0x40, K::TextShown, {"Edit48", "Label90"}},
    {0x41, K::TextShown, {"Edit49", "Label91"}},
    {0x50, K::Text, {"Edit90"}},
    {0x51, K::Number, {"Edit91"}},
    {0x52, K::Text, {"Edit92"}},
    {0x53, K::Text, {"Edit93"}},
    {0x54, K::Text, {"Edit94"}},
    {0x55, K::Index, {"ComboBox33"}},
    {0x56, K::Number, {"Edit105"}},
    {0x57, K::Text, {"Memo3"}},
    {0x58, K::Text, {"Memo4"}},
    {0x59, K::Index, {"ComboBox35"}},
    {0x5A, K::Index, {"ComboBox36"}},
    {0x5B, K::Index, {"ComboBox37"}},
    {0x5C, K::Index, {"ComboBox38"}},
    {0x5D, K::Text, {"Edit97"}},
    {0x5E, K::Text, {"Edit98"}},
    {0x5F, K::Index, {"ComboBox34"}},
    {0x60, K::Text, {"Memo5"}},
    {0x61, K::Index, {"ComboBox43"}},
    {0x62, K::Text, {"Memo6"}},
    {0x63, K::Index, {"ComboBox44"}},
    {0x64, K::Text, {"Memo7"}},
    {0x65, K::Index, {"ComboBox45"}},
    {0x66, K::Text, {"Memo8"}},
    {0x67, K::Index, {"ComboBox46"}},
    // The reboot interval written as 0x70 by the local page comes back here too.
    {0x70, K::Index, {"ComboBox39"}},
    {0x71, K::Text, {"Edit99"}},
    {0x72, K::Number, {"Edit100"}},
    {0x73, K::Text, {"Edit101"}},
    {0x74, K::Number, {"Edit102"}},
    {0x75, K::Number, {"Edit103"}},
    {0x76, K::Index, {"ComboBox41"}},
    {0x77, K::Text, {"Edit104"}},
    {0x78, K::Index, {"ComboBox42"}},
    {0x79, K::Index, {"ComboBox40"}},
    {0xC5, K::Index, {"ComboBox1"}},
    {0xC6, K::Index, {"ComboBox31"}},
    {0xC7, K::Text, {"Edit88"}},
    {0xC8, K::Number, {"Edit89"}},
    {0xC9, K::Index, {"ComboBox32"}},
};

// The Message rows read the type box that the IndexMinus1 rows before them select, so their
// decoding depends on those type items having been applied first.
const QVector<DecodeRow> SmsModemTable = {
    {0x01, K::Index, {"ComboBox_1"}},
    {0x02, K::Index, {"ComboBox_2", "ComboBox_5"}},
    {0x03, K::Index, {"ComboBox_3"}},
    {0x04, K::ItemText, {"ComboBox_8"}},
    {0x05, K::Index, {"ComboBox_9"}},
    {0x06, K::Index, {"ComboBox_10"}},
    {0x07, K::Index, {"ComboBox_11"}},
    {0x08, K::Index, {"ComboBox_12"}},
    {0x20, K::Text, {"Edit_2"}},
    {0x21, K::Text, {"Edit_11"}},
    {0x22, K::List, {"Edit_12", "Edit_13", "Edit_14"}},
    {0x23, K::Text, {"Edit_1"}},
    {0x24, K::Text, {"Edit_3"}},
    {0x25, K::Index, {"ComboBox_14"}},
    {0x50, K::Text, {"Edit24"}},
    {0x51, K::Text, {"Edit25"}},
    {0x52, K::Text, {"Edit26"}},
    {0x53, K::Text, {"Edit27"}},
    {0x54, K::Text, {"Edit28"}},
    {0x55, K::Text, {"Edit29"}},
    {0x56, K::Text, {"Edit30"}},
    {0x57, K::Text, {"Edit31"}},
    {0x58, K::Text, {"Edit32"}},
    {0x59, K::Text, {"Edit33"}},
    {0x5A, K::Text, {"Edit34"}},
    {0x5B, K::Text, {"Edit35"}},
    {0x5C, K::Text, {"Edit36"}},
    {0x5D, K::Text, {"Edit37"}},
    {0x5E, K::Text, {"Edit38"}},
    {0x5F, K::Text, {"Edit39"}},
    {0x60, K::IndexMinus1, {"ComboBox_15"}},
    {0x61, K::IndexMinus1, {"ComboBox_16"}},
    {0x62, K::IndexMinus1, {"ComboBox_17"}},
    {0x63, K::IndexMinus1, {"ComboBox_18"}},
    {0x64, K::Message, {"Edit40", "ComboBox_15"}},
    {0x65, K::Message, {"Edit41", "ComboBox_16"}},
    {0x66, K::Message, {"Edit42", "ComboBox_17"}},
    {0x67, K::Message, {"Edit43", "ComboBox_18"}},
    {0x68, K::IndexMinus1, {"ComboBox_19"}},
    {0x69, K::IndexMinus1, {"ComboBox_20"}},
    {0x6A, K::IndexMinus1, {"ComboBox_21"}},
    {0x6B, K::IndexMinus1, {"ComboBox_22"}},
    {0x6C, K::Message, {"Edit44", "ComboBox_19"}},
    {0x6D, K::Message, {"Edit45", "ComboBox_20"}},
    {0x6E, K::Message, {"Edit46", "ComboBox_21"}},
    {0x6F, K::Message, {"Edit47", "ComboBox_22"}},
    {0x83, K::Index, {"ComboBox_14"}},
};

using RowIndex = std::array<const DecodeRow *, 256>;

// Slot n holds the row whose identifier has low byte n. Identifiers are unique within each table,
// and a slot with no row stays nullptr, meaning unknown.
RowIndex indexOf(const QVector<DecodeRow> &table)
{
    RowIndex rows{};
    for (const DecodeRow &row : table)
        rows[size_t(row.identifier & 0xFF)] = &row;
    return rows;
}

QString name(const char *control)
{
    return QString::fromLatin1(control);
}

// The value read as a number, wrapped to a signed 32-bit integer as the device's
// own numbers are.
qint32 numberOf(const QByteArray &digits)
{
    // Only the low 32 bits of HexToInt's result are kept and read as signed, so a result of
    // 0xFFFFFFFF shows as -1.
    return qint32(quint32(quint64(TCommFun::HexToInt(digits))));
}

// The value as a non-negative count that stops growing past the int range, so a
// long hostile value never wraps round into a valid item.
qint64 saturatedOf(const QByteArray &digits)
{
    // Clamping at each step keeps v*16 well within qint64. The ceiling of 2147483648 lies beyond
    // any item index, so selectIndex then chooses nothing.
    constexpr qint64 ceiling = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 v = 0;
    for (char c : digits)
        v = qMin(ceiling, v * 16 + TCommFun::HexCharToValue(c));
    return v;
}

// Selects item i, or nothing when i lies outside the items.
void selectIndex(Form &form, const QString &control, qint64 i)
{
    const qsizetype count = form.items(control).size();
    // With 4 items, for example, a value of 4 clears the selection instead of keeping the old one.
    form.setIndex(control, i >= 0 && i < count ? int(i) : -1);
}

QString textOf(const QByteArray &digits)
{
    return TextCodec::decode(TCommFun::HexToBytes(digits));
}

void apply(const DecodeRow &row, const QByteArray &digits, Form &form)
{
    const QString first = name(row.controls[0]);
    switch (row.kind) {
    case K::Text:
        form.setText(first, textOf(digits));
        break;
    case K::Number:
        form.setText(first, QString::number(numberOf(digits)));
        break;
    case K::Index:
        // A row may name several lists that all get the same index. For example, SMS-Modem row
        // 0x02 selects the same item in ComboBox_2 and ComboBox_5.
        for (const char *control : row.controls)
            if (control)
                selectIndex(form, name(control), saturatedOf(digits));
        break;
    case K::IndexMinus1:
        // A value of 1 selects the first item, and 0 gives -1, which clears the selection.
        selectIndex(form, first, saturatedOf(digits) - 1);
        break;
    case K::ItemText: {
        // Matches the decimal value against the items' texts, so a value of 9600 selects an item
        // reading "9600". With no match the previous selection stays, unlike Index, which clears
        // it.
        const qsizetype at = form.items(first).indexOf(QString::number(saturatedOf(digits)));
        if (at >= 0)
            form.setIndex(first, int(at));
        break;
    }
    case K::RawDigits:
        // The hex digits themselves become the text, without conversion to bytes.
        form.setText(first, QString::fromLatin1(digits));
        break;
    case K::Ucs2Hex:
        form.setText(first, Ucs2HexToText(TCommFun::HexToBytes(digits)));
        break;
    case K::List: {
        // The decoded text is split by SplitControlNumbers into three parts, written to the three
        // edits in order.
        const ControlNumbers parts = SplitControlNumbers(textOf(digits));
        form.setText(first, parts.first);
        form.setText(name(row.controls[1]), parts.second);
        form.setText(name(row.controls[2]), parts.third);
        break;
    }
    case K::Visibility: {
        // Only the value 3 shows the four controls; any other value hides them all. A later 0x40
        // or 0x41 item shows its pair again.
        const bool shown = saturatedOf(digits) == 3;
        for (const char *control : row.controls)
            form.setVisible(name(control), shown);
        break;
    }
    case K::TextShown:
        // Shows the edit and its label whatever an earlier visibility item set.
        form.setText(first, textOf(digits));
        form.setVisible(name(row.controls[1]), true);
        form.setVisible(first, true);
        break;
    // Index 2 of the type box selects UCS-2 hex decoding; any other index, including none, goes
    // through the text codec.
    case K::Message:
        // The type box as it stands when the message is reached.
        if (form.index(name(row.controls[1])) == 2)
            form.setText(first, Ucs2HexToText(TCommFun::HexToBytes(digits)));
        else
            form.setText(first, textOf(digits));
        break;
    }
}

} // namespace

const QVector<DecodeRow> &DtuDecodeTable()
{
    return DtuTable;
}

const QVector<DecodeRow> &SmsModemDecodeTable()
{
    return SmsModemTable;
}

void ApplyParameterBlock(const QByteArray &hexBlock, Form &form)
{
    // The index is built on the first call and reused. Items whose identifier has no row are
    // skipped, and the walk goes on.
    static const RowIndex rows = indexOf(DtuTable);
    for (const BlockItem &item : SplitBlockItems(hexBlock))
        if (const DecodeRow *row = rows[item.identifier])
            apply(*row, item.value, form);
}

void ApplySmsModemParameterBlock(const QByteArray &hexBlock, Form &form)
{
    static const RowIndex rows = indexOf(SmsModemTable);
    for (const BlockItem &item : SplitBlockItems(hexBlock)) {
        const DecodeRow *row = rows[item.identifier];
        // Unlike the DTU block, the first item with an unknown identifier ends the walk, so the
        // items after it are not applied.
        if (!row)
            return;
        apply(*row, item.value, form);
    }
}
