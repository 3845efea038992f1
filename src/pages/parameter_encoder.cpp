/*
 * Turns what a Form holds into a parameter block of identifier-tagged items, or into a refusal
 * that names the first control whose value cannot travel. buildFrom walks the write-table rows in
 * order. conditionHolds decides whether a row travels, encodeValue picks the encoder for its
 * ValueKind, and checkedSize applies the size rules that every encoder shares. Each encoder
 * returns an Encoded that holds either value bytes or a refusal, and the first refusal ends the
 * walk. RefusalMessage turns that refusal into text for the user.
 */
#include "pages/parameter_encoder.h"
#include "pages/page_controls.h"
#include "pages/parameter_write_table.h"
#include "platform/text_codec.h"
#include "protocol/block_items.h"
#include "protocol/comm_fun.h"
#include "protocol/ucs2_text.h"
#include <QStringList>

namespace {

// Each UCS-2 code unit travels as four ASCII hex digits, so the integer division caps the unit
// count where the hex text still fits MaxItemValueBytes: with the 255-byte limit the header gives,
// that is 63 units, or 252 bytes.
constexpr int MaxUcs2Units = MaxItemValueBytes / 4;

// The value of one item, or the reason it cannot travel. source names the box
// a too long value came from when an item joins several.
struct Encoded {
    QByteArray value;
    BlockRefusal refusal;
    // Set only by list, so that a too long joined value is blamed on the box that gave it the most
    // bytes rather than on controls[0].
    const char *source = nullptr;
};

// The value stays empty. limit and actual matter only for the reasons whose message prints them.
Encoded refused(BlockRefusal::Reason reason, const char *control, qint64 limit = 0, qint64 actual = 0)
{
    Encoded e;
    e.refusal.reason = reason;
    e.refusal.control = QString::fromLatin1(control);
    e.refusal.limit = limit;
    e.refusal.actual = actual;
    return e;
}

Encoded value(const QByteArray &bytes)
{
    Encoded e;
    e.value = bytes;
    return e;
}

bool conditionHolds(const WriteItem &row, const Form &form)
{
    const WriteCondition &c = row.when;
    // A condition without its own control tests the row's controls[0], which is how When::Filled
    // checks the box the item itself reads.
    const QString name = QString::fromLatin1(c.control ? c.control : row.controls[0]);
    switch (c.kind) {
    case WriteCondition::Always: return true;
    case WriteCondition::Filled: return !form.text(name).isEmpty();
    case WriteCondition::IndexAtLeast: return form.index(name) >= c.atLeast;
    case WriteCondition::Checked: return form.checked(name);
    }
    return false;
}

bool isAsciiDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

// A decimal integer (surrounding blanks allowed) into 1, 2 or 4 bytes.
Encoded number(const QString &rawText, int bytes, const char *control)
{
    const QString text = rawText.trimmed();
    // max is 255, 65535 or 4294967295 for 1, 2 or 4 bytes. The shift is done in 64 bits, so 4
    // bytes cannot overflow it.
    const quint64 max = (quint64(1) << (8 * bytes)) - 1;
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString digits = negative ? text.mid(1) : text;
    if (digits.isEmpty())
        return refused(BlockRefusal::NotANumber, control);
    quint64 v = 0;
    bool overflow = false;
    for (QChar ch : digits) {
        if (!isAsciiDigit(ch))
            return refused(BlockRefusal::NotANumber, control);
        // Accumulation stops once v passes max, so v stays below max * 10 + 10 and cannot wrap.
        // For example, "70000" for 2 bytes reaches 70000 and is refused below as TooLarge with
        // limit 65535.
        if (v > max)
            overflow = true; // keep checking the digits; the value is out of reach anyway
        else
            v = v * 10 + quint64(ch.unicode() - '0');
    }
    // A minus is refused only for a nonzero value, so "-0" travels as 0. Sign is checked before
    // size, so "-99999" reports Negative. A plus sign is not a digit and gives NotANumber.
    if (negative && (v != 0 || overflow))
        return refused(BlockRefusal::Negative, control);
    if (overflow || v > max)
        return refused(BlockRefusal::TooLarge, control, qint64(max));
    return value(UnsignedValueBytes(v, bytes));
}

// A list the user cannot change (disabled) that a read left without a selection
// travels as its design choice: otherwise its page could never be written again.
int selectedIndex(const Form &form, const QString &name)
{
    const int i = form.index(name);
    if (i >= 0 || form.enabled(name))
        return i;
    // Only a disabled list with no selection falls back. If the control table has no row for it,
    // the negative index stays and index() refuses it.
    const ControlRow *row = FindControl(name);
    return row ? row->designIndex : i;
}

Encoded index(const Form &form, const char *control, int offset)
{
    const int i = selectedIndex(form, QString::fromLatin1(control));
    if (i < 0)
        return refused(BlockRefusal::NoSelection, control);
    // The byte must hold the index after the offset: index 255 with offset 1 gives 256 and is
    // refused with limit 254.
    if (i + offset > 0xFF)
        return refused(BlockRefusal::TooLarge, control, 0xFF - offset, i);
    return value(UnsignedValueBytes(quint64(i + offset), 1));
}

// The 8-bit bytes of a text, refused when the code page would change it.
Encoded text8(const QString &text, const char *control)
{
    const QByteArray bytes = TextCodec::encode(text);
    // The round trip catches characters the code page has no byte for, whose bytes would decode to
    // a different text than the box shows.
    if (TextCodec::decode(bytes) != text)
        return refused(BlockRefusal::Unencodable, control);
    return value(bytes);
}

Encoded ucs2(const QString &text, const char *control)
{
    // QString::size counts UTF-16 code units, so a character outside the BMP counts as two.
    if (text.size() > MaxUcs2Units)
        return refused(BlockRefusal::Ucs2TooLong, control, MaxUcs2Units, text.size());
    return value(TextToUcs2Hex(text));
}

Encoded packedDigits(const QString &text, const char *control)
{
    if (text.size() != 6)
        return refused(BlockRefusal::WrongLength, control, 6, text.size());
    for (QChar ch : text)
        if (!isAsciiDigit(ch) && !QStringLiteral("ABCDEFabcdef").contains(ch))
            return refused(BlockRefusal::NotHexDigits, control);
    // Six hex digits make three bytes: "12AB34" becomes the number 0x12AB34, which
    // UnsignedValueBytes writes as three bytes.
    return value(UnsignedValueBytes(text.toULongLong(nullptr, 16), 3));
}

Encoded list(const Form &form, const WriteItem &row)
{
    QStringList parts;
    const char *longest = row.controls[0];
    qsizetype longestBytes = -1;
    for (int i = 0; i < 3; ++i) {
        const QString part = form.text(QString::fromLatin1(row.controls[i]));
        // A comma inside a part would become an extra field when the list is read back into three
        // boxes.
        if (part.contains(QLatin1Char(',')))
            return refused(BlockRefusal::HoldsComma, row.controls[i]);
        const Encoded e = text8(part, row.controls[i]);
        if (e.refusal.reason != BlockRefusal::None)
            return e;
        // Strict > keeps the first of equally long boxes.
        if (e.value.size() > longestBytes) {
            longestBytes = e.value.size();
            longest = row.controls[i];
        }
        parts.append(part);
    }
    // The joined text is encoded again for the item's bytes and is sized only in checkedSize.
    // Three 100-byte parts join to 302 bytes and are refused as TextTooLong, naming the first box.
    Encoded joined = text8(parts.join(QLatin1Char(',')), longest);
    joined.source = longest;
    return joined;
}

// "H:mm:ss" or "H:mm" to hour, minute and second bytes.
Encoded timeOfDay(const QString &text, const char *control)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    // Two or three colon-separated fields. A missing seconds field counts as 0, so "7:05" gives 7,
    // 5, 0.
    if (parts.size() < 2 || parts.size() > 3)
        return refused(BlockRefusal::BadTime, control);
    static const int limits[] = {24, 60, 60};
    QByteArray bytes;
    for (int i = 0; i < 3; ++i) {
        int field = 0;
        if (i < parts.size()) {
            const QString &p = parts.at(i);
            // Each field must be one or two ASCII digits below 24, 60 or 60. "24:00", "7:5:"
            // (empty third field) and "7: 05" are refused.
            bool ok = p.size() >= 1 && p.size() <= 2;
            for (QChar ch : p)
                ok = ok && isAsciiDigit(ch);
            field = ok ? p.toInt() : -1;
            if (!ok || field >= limits[i])
                return refused(BlockRefusal::BadTime, control);
        }
        bytes.append(char(field));
    }
    return value(bytes);
}

// Flags, switch-on time, switch-off time, module address (index + 1).
Encoded lightRecord(const Form &form, const WriteItem &row)
{
    auto name = [&](int i) { return QString::fromLatin1(row.controls[i]); };
    // The whole record must match the row's constant length in checkedSize: the flags, two
    // three-byte times, and one address byte.
    QByteArray record = TCommFun::HexToBytes(LightSwitchFlags(form.index(name(0)), form.index(name(1))));
    for (int i = 2; i <= 3; ++i) {
        const Encoded t = timeOfDay(form.text(name(i)), row.controls[i]);
        if (t.refusal.reason != BlockRefusal::None)
            return t;
        record += t.value;
    }
    const Encoded address = index(form, row.controls[4], 1);
    if (address.refusal.reason != BlockRefusal::None)
        return address;
    return value(record + address.value);
}

Encoded encodeValue(const WriteItem &row, const Form &form)
{
    const char *control = row.controls[0];
    const QString name = QString::fromLatin1(control);
    switch (row.kind) {
    case ValueKind::Text:
    case ValueKind::FixedText:
        return text8(form.text(name), control);
    case ValueKind::U8: return number(form.text(name), 1, control);
    case ValueKind::U16: return number(form.text(name), 2, control);
    case ValueKind::U32: return number(form.text(name), 4, control);
    case ValueKind::U16OrEmpty:
        // An empty box travels as a zero-length value under CountLength. A box of blanks is not
        // empty here, and number refuses it after trimming.
        return form.text(name).isEmpty() ? value({}) : number(form.text(name), 2, control);
    case ValueKind::ChoiceU8:
    case ValueKind::ChoiceU32:
        // The item text, not the index, is the value: a box showing "9600" travels as 00 00 25 80
        // for ChoiceU32. There is no design-choice fallback here for a disabled box.
        if (form.index(name) < 0)
            return refused(BlockRefusal::NoSelection, control);
        return number(form.itemText(name), row.kind == ValueKind::ChoiceU8 ? 1 : 4, control);
    case ValueKind::Index: return index(form, control, 0);
    case ValueKind::IndexPlus1: return index(form, control, 1);
    case ValueKind::Ucs2Hex: return ucs2(form.text(name), control);
    case ValueKind::PackedDigits: return packedDigits(form.text(name), control);
    case ValueKind::List: return list(form, row);
    case ValueKind::TextOrUcs2:
        // Index 2 is the type IndexPlus1 sends as 3, the UCS-2 type in the tables. Every other
        // type sends code-page bytes.
        if (form.index(QString::fromLatin1(row.controls[1])) == 2)
            return ucs2(form.text(name), control);
        return text8(form.text(name), control);
    case ValueKind::LightRecord: return lightRecord(form, row);
    }
    return refused(BlockRefusal::NotANumber, control);
}

// The one place that sizes an item: a constant length must equal the value's size
// and no value may exceed what the length byte can count.
Encoded checkedSize(const WriteItem &row, Encoded e)
{
    if (e.refusal.reason != BlockRefusal::None)
        return e;
    const char *control = row.controls[0];
    // A constant length catches FixedText of the wrong byte count and a LightRecord of the wrong
    // size. For example, Page1's Edit1 must encode to exactly 11 bytes.
    if (row.length != CountLength && e.value.size() != row.length)
        return refused(BlockRefusal::WrongLength, control, row.length, e.value.size());
    // This also applies to counted items, so the length byte never counts more than
    // MaxItemValueBytes.
    if (e.value.size() > MaxItemValueBytes)
        return refused(BlockRefusal::TextTooLong, e.source ? e.source : control,
                       MaxItemValueBytes, e.value.size());
    return e;
}

BlockBuild buildFrom(const QVector<WriteItem> &rows, const Form &form)
{
    BlockBuild build;
    QByteArray bytes;
    for (const WriteItem &row : rows) {
        if (!conditionHolds(row, form))
            continue;
        const Encoded e = checkedSize(row, encodeValue(row, form));
        if (e.refusal.reason != BlockRefusal::None) {
            // The block keeps its default, so nothing built before the refusal leaves, and
            // identifier tells which row failed.
            build.refusal = e.refusal;
            build.refusal.identifier = row.identifier;
            return build;
        }
        // The quint8 cast loses nothing for the tables' identifiers, which are all below 0x100.
        bytes += BlockItemBytes(quint8(row.identifier), e.value);
    }
    build.block.bytes = bytes;
    build.block.lengthHex = BlockLengthHex(bytes.size());
    return build;
}

} // namespace

BlockBuild BuildParameterBlock(int pageSelector, const Form &form)
{
    // An unknown selector gives no rows, and so an empty block with ok() true rather than a
    // refusal.
    return buildFrom(WriteItemsOf(pageSelector), form);
}

BlockBuild BuildBlockOfRows(const QVector<WriteItem> &rows, const Form &form)
{
    return buildFrom(rows, form);
}

BlockBuild BuildSmsModemParameterBlock(int group, const Form &form)
{
    return buildFrom(SmsModemWriteItemsOf(group), form);
}

QString RefusalMessage(const BlockRefusal &r, const QString &fieldCaption, const QString &uiLanguage)
{
    const bool cn = uiLanguage == QLatin1String("CN");
    // With no caption, the control's name is shown instead.
    const QString f = fieldCaption.isEmpty() ? r.control : fieldCaption;
    const QString limit = QString::number(r.limit);
    const QString actual = QString::number(r.actual);
    switch (r.reason) {
    case BlockRefusal::None:
        return {};
    case BlockRefusal::NotANumber:
        return cn ? QStringLiteral("“%1”必须填写整数！").arg(f)
                  : QStringLiteral("\"%1\" must hold a whole number!").arg(f);
    case BlockRefusal::Negative:
        return cn ? QStringLiteral("“%1”不能为负数！").arg(f)
                  : QStringLiteral("\"%1\" can not be negative!").arg(f);
    case BlockRefusal::TooLarge:
        // The multi-argument arg fills %1 and %2 in one pass, so a caption that itself holds "%2"
        // is not substituted again.
        return cn ? QStringLiteral("“%1”的值太大，最大为 %2！").arg(f, limit)
                  : QStringLiteral("\"%1\" is too large, at most %2!").arg(f, limit);
    case BlockRefusal::TextTooLong:
        return cn ? QStringLiteral("“%1”太长（%2 字节），最多 %3 字节！").arg(f, actual, limit)
                  : QStringLiteral("\"%1\" is too long (%2 bytes), at most %3 bytes!").arg(f, actual, limit);
    case BlockRefusal::Ucs2TooLong:
        return cn ? QStringLiteral("“%1”太长（%2 个字符），最多 %3 个字符！").arg(f, actual, limit)
                  : QStringLiteral("\"%1\" is too long (%2 characters), at most %3 characters!").arg(f, actual, limit);
    case BlockRefusal::WrongLength:
        return cn ? QStringLiteral("“%1”必须为%2位！").arg(f, limit)
                  : QStringLiteral("\"%1\" must be %2 characters long!").arg(f, limit);
    case BlockRefusal::NoSelection:
        return cn ? QStringLiteral("“%1”未选择！").arg(f)
                  : QStringLiteral("\"%1\" has no item chosen!").arg(f);
    case BlockRefusal::NotHexDigits:
        return cn ? QStringLiteral("“%1”只能包含 0-9 和 A-F！").arg(f)
                  : QStringLiteral("\"%1\" may hold only the digits 0-9 and A-F!").arg(f);
    case BlockRefusal::BadTime:
        return cn ? QStringLiteral("“%1”不是有效的时间！").arg(f)
                  : QStringLiteral("\"%1\" is not a valid time of day!").arg(f);
    case BlockRefusal::Unencodable:
        return cn ? QStringLiteral("“%1”含有设备无法显示的字符！").arg(f)
                  : QStringLiteral("\"%1\" holds characters the device can not take!").arg(f);
    case BlockRefusal::HoldsComma:
        return cn ? QStringLiteral("“%1”不能包含逗号“,”！").arg(f)
                  : QStringLiteral("\"%1\" can not contain a comma \",\"!").arg(f);
    }
    return {};
}
