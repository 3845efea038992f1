/*
 * Builds the parameter block a new DTU or SMS modem holds, by setting factory values on an
 * in-memory form and encoding them with the tool's own page code. For a DTU, each of pages 1 to 19
 * is encoded by BuildParameterBlock, and the items are merged by identifier. For an SMS modem,
 * each row of the decode table is turned back into the value a read of it would decode to. Both
 * return an empty block with error set when a value cannot be encoded, so callers test the error
 * rather than the block.
 */
#include "factory_parameters.h"
#include "pages/form_setup.h"
#include "pages/parameter_decoder.h"
#include "pages/parameter_encoder.h"
#include "platform/form.h"
#include "platform/text_codec.h"
#include "protocol/block_items.h"
#include "protocol/ucs2_text.h"
#include <QMap>

namespace {
struct TextValue {
    const char *control;
    // UTF-8, so the non-Latin message texts survive into the form through QString::fromUtf8.
    const char *text;
};
struct ChoiceValue {
    const char *control;
    int index;
};

// A DTU as it leaves the factory, by the controls of the tool's pages.
const TextValue DtuTexts[] = {
    // Local parameters.
    {"Edit1", "05597955001"}, {"Edit2", "13800138000"}, {"Edit3", "30"}, {"Edit4", "5001"},
    {"Edit5", "60"}, {"Edit6", "1024"}, {"Edit7", "2"}, {"Edit8", "300"}, {"Edit10", "0000"},
    {"Edit11", "13800000000"}, {"Edit12", "13800000001"}, {"Edit13", ""}, {"Edit14", ""},
    {"Edit15", "10"}, {"Edit83", "8986001234567890"}, {"Edit85", "86400"}, {"Edit87", "3600"},
    {"Edit88", "203.0.113.100"}, {"Edit89", "9000"},
    // APN and servers.
    {"Edit16", "cmnet"}, {"Edit17", ""}, {"Edit18", ""}, {"Edit19", "203.0.113.10"}, {"Edit20", "9001"},
    {"Edit21", "203.0.113.11"}, {"Edit22", "9002"}, {"Edit9", "05597955"}, {"Edit23", "580417"},
    {"Edit78", "203.0.113.12"}, {"Edit79", "9003"}, {"Edit80", "dtu.example.com"}, {"Edit81", "9004"},
    // Position output.
    {"Edit53", "30"},
    // SMS-related page: output messages (the inputs' identifiers carry MQTT topics).
    {"Edit74", "Output1 low"}, {"Edit75", "Output1 high"}, {"Edit76", "Output2 low"}, {"Edit77", "Output2 high"},
    // Timed light.
    {"DateTimePicker1", "18:30:00"}, {"DateTimePicker2", "06:00:00"},
    // MQTT.
    {"Edit90", "mqtt.example.com"}, {"Edit91", "1883"}, {"Edit92", "05597955001"}, {"Edit93", "dtu"},
    {"Edit94", "dtu-secret"}, {"Edit105", "60"}, {"Memo3", "dtu/05597955001/down"},
    {"Memo4", "dtu/05597955001/up"}, {"Memo5", "dtu/05597955001/cmd"}, {"Memo6", ""},
    {"Memo7", "dtu/05597955001/state"}, {"Memo8", ""}, {"Edit97", "dtu/05597955001/will"}, {"Edit98", "offline"},
    // HTTP.
    {"Edit99", "http.example.com"}, {"Edit100", "80"}, {"Edit101", "/api/dtu"}, {"Edit102", "10"},
    {"Edit103", "60"}, {"Edit104", ""},
};

const ChoiceValue DtuChoices[] = {
    {"ComboBox13", 1}, {"ComboBox2", 0}, {"ComboBox3", 0}, {"ComboBox4", 0}, {"ComboBox5", 0},
    {"ComboBox26", 0}, {"ComboBox1", 0}, {"ComboBox30", 0}, {"ComboBox31", 1},
    {"ComboBox6", 1}, {"ComboBox7", 1}, {"ComboBox25", 0}, {"ComboBox32", 0},
    {"ComboBox8", 10}, {"ComboBox9", 3}, {"ComboBox10", 0}, {"ComboBox11", 0}, {"ComboBox12", 0}, {"ComboBox15", 0},
    {"ComboBox14", 0}, {"ComboBox16", 0},
    {"ComboBox17", 1}, {"ComboBox18", 1}, {"ComboBox19", 1}, {"ComboBox20", 1},
    {"ComboBox21", 1}, {"ComboBox22", 1}, {"ComboBox23", 1}, {"ComboBox24", 1},
    {"ComboBox27", 1}, {"ComboBox28", 1}, {"ComboBox29", 0},
    {"ComboBox33", 1}, {"ComboBox34", 0}, {"ComboBox35", 0}, {"ComboBox36", 0}, {"ComboBox37", 0},
    {"ComboBox38", 0}, {"ComboBox43", 1}, {"ComboBox44", 0}, {"ComboBox45", 1}, {"ComboBox46", 0},
    {"ComboBox39", 0}, {"ComboBox40", 0}, {"ComboBox41", 0}, {"ComboBox42", 0},
};

// The multi-server items and the data mode travel only with these ticked.
const char *const DtuTicks[] = {"CheckBox4", "CheckBox5"};

// An SMS modem as it leaves the factory.
const TextValue SmsModemTexts[] = {
    {"Edit_2", "13800138000"}, {"Edit_11", "13900000000"}, {"Edit_12", "13900000001"},
    {"Edit_13", "13900000002"}, {"Edit_14", ""}, {"Edit_1", "86"}, {"Edit_3", "580417"},
    {"Edit24", "13912345601"}, {"Edit25", "13912345602"},
    {"Edit40", "Input1 low"}, {"Edit41", "Input1 high"}, {"Edit42", "输入2低"}, {"Edit43", "Input2 high"},
    {"Edit44", "Output1 low"}, {"Edit45", "Output1 high"}, {"Edit46", "输出2低"}, {"Edit47", "Output2 high"},
};

const ChoiceValue SmsModemChoices[] = {
    {"ComboBox_1", 1}, {"ComboBox_2", 1}, {"ComboBox_3", 1}, {"ComboBox_8", 9}, {"ComboBox_9", 3},
    {"ComboBox_10", 0}, {"ComboBox_11", 0}, {"ComboBox_12", 0}, {"ComboBox_14", 1},
    // "ASCII", except one input and one output message in UCS-2 ("USC2").
    {"ComboBox_15", 1}, {"ComboBox_16", 1}, {"ComboBox_17", 2}, {"ComboBox_18", 1},
    {"ComboBox_19", 1}, {"ComboBox_20", 1}, {"ComboBox_21", 2}, {"ComboBox_22", 1},
};

template <size_t T, size_t C>
void fill(Form &form, const TextValue (&texts)[T], const ChoiceValue (&choices)[C])
{
    for (const TextValue &v : texts)
        form.setText(QLatin1String(v.control), QString::fromUtf8(v.text));
    for (const ChoiceValue &v : choices)
        form.setIndex(QLatin1String(v.control), v.index);
}

QString name(const char *control)
{
    return QString::fromLatin1(control);
}

// The value a read of this row turns back into what the controls hold.
bool rowValue(const DecodeRow &row, const Form &form, QByteArray *value)
{
    // Every kind reads its main control from controls[0]. List also reads controls[1] and
    // controls[2], and Message reads its encoding choice from controls[1].
    const QString first = name(row.controls[0]);
    switch (row.kind) {
    case DecodeKind::Text:
        *value = TextCodec::encode(form.text(first));
        return true;
    case DecodeKind::Index:
        *value = UnsignedValueBytes(quint64(form.index(first)), 1);
        return true;
    case DecodeKind::IndexMinus1:
        *value = UnsignedValueBytes(quint64(form.index(first) + 1), 1);
        return true;
    case DecodeKind::ItemText:
        *value = UnsignedValueBytes(form.itemText(first).toULongLong(), 4);
        return true;
    case DecodeKind::List:
        *value = TextCodec::encode(form.text(first) + QLatin1Char(',') + form.text(name(row.controls[1]))
                                   + QLatin1Char(',') + form.text(name(row.controls[2])));
        return true;
    case DecodeKind::Message:
        *value = form.index(name(row.controls[1])) == 2 ? TextToUcs2Hex(form.text(first))
                                                         : TextCodec::encode(form.text(first));
        return true;
    default:
        return false; // the SMS-Modem pages have no other kinds
    }
}
} // namespace

QByteArray FactoryDtuBlock(QString *error)
{
    MemoryForm form;
    // fill runs after the setup, so the factory values, not whatever the setup leaves, are what
    // the pages encode.
    SetUpPageControls(form, QStringLiteral("CN"));
    fill(form, DtuTexts, DtuChoices);
    for (const char *tick : DtuTicks)
        form.setChecked(QLatin1String(tick), true);

    // Later pages replace the items of earlier ones with the same identifier.
    QMap<int, QByteArray> items;
    // Pages 1 to 19 are encoded in turn, and the first page that refuses a value ends the build
    // with the refused control named in the error.
    for (int page = 1; page <= 19; ++page) {
        const BlockBuild built = BuildParameterBlock(page, form);
        if (!built.ok()) {
            *error = QStringLiteral("factory value of %1 cannot be encoded").arg(built.refusal.control);
            return {};
        }
        const QByteArray &b = built.block.bytes;
        // Each item is an identifier byte, a length byte and that many value bytes. An item 05 03
        // a b c at 0 spans 5 bytes, so the next one starts at 5. The walk stops when fewer than
        // two bytes are left.
        for (qsizetype pos = 0; pos + 1 < b.size(); pos += 2 + quint8(b.at(pos + 1)))
            items[quint8(b.at(pos))] = b.mid(pos, 2 + quint8(b.at(pos + 1)));
    }
    QByteArray block;
    // QMap iterates by key, so the block lists each identifier once, in ascending order, with the
    // item from the last page that wrote it.
    for (const QByteArray &item : std::as_const(items))
        block += item;
    return block;
}

QByteArray FactorySmsModemBlock(QString *error)
{
    MemoryForm form;
    SetUpPageControls(form, QStringLiteral("CN"));
    fill(form, SmsModemTexts, SmsModemChoices);
    QByteArray block;
    for (const DecodeRow &row : SmsModemDecodeTable()) {
        QByteArray value;
        // A value over MaxItemValueBytes is refused just like a row kind rowValue does not handle,
        // and the row's first control is named in the error.
        if (!rowValue(row, form, &value) || value.size() > MaxItemValueBytes) {
            *error = QStringLiteral("factory value of %1 cannot be encoded").arg(name(row.controls[0]));
            return {};
        }
        // Items are appended in table order, not sorted by identifier.
        block += BlockItemBytes(quint8(row.identifier), value);
    }
    return block;
}
