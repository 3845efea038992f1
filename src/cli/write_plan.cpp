/*
 * Supports the preview before a set or load and the check after it. ChangedFields compares two
 * "Name=value" snapshots of the form, and SmsModemButtonOf finds the SMS-Modem Set button whose
 * write carries a control. ReadBackItems builds, for each item of a button's write that a read
 * decodes back into the same first control, the bytes the form would send now. DifferingFields
 * compares such a map taken before the write with one built after the verifying read.
 */
#include "cli/write_plan.h"
#include "app/page_writes.h"
#include "pages/parameter_decoder.h"
#include "pages/parameter_encoder.h"
#include "pages/parameter_write_table.h"

namespace {
// Splits at the first '=', so a value may itself contain '='.
QPair<QString, QString> split(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return {line.left(eq), line.mid(eq + 1)};
}

// The decoder row that fills a write row's first control from the same identifier.
bool readBack(const WriteItem &item, const QVector<DecodeRow> &table)
{
    // A match needs both the same identifier and the same first control name, compared as C
    // strings; an item no read restores is left out of the comparison.
    for (const DecodeRow &row : table)
        if (row.identifier == item.identifier && qstrcmp(row.controls[0], item.controls[0]) == 0)
            return true;
    return false;
}
} // namespace

QStringList ChangedFields(const QStringList &before, const QStringList &after)
{
    QMap<QString, QString> old;
    // For a name that appears twice, the later line's value wins.
    for (const QString &line : before)
        old.insert(split(line).first, split(line).second);
    QStringList changes;
    for (const QString &line : after) {
        const auto [name, value] = split(line);
        // A name missing from before compares against an empty value, so a new field shows as
        // "Name:  -> value". Names present only in before are not reported.
        if (old.value(name) != value)
            changes << QStringLiteral("%1: %2 -> %3").arg(name, old.value(name), value);
    }
    return changes;
}

QString SmsModemButtonOf(const QString &control)
{
    // Searches only the SMS-Modem write rows, and the first row whose items name the control gives
    // the button. Null control slots are skipped.
    for (const PageWriteRow &row : PageWrites::Rows())
        if (row.kind == PageWriteRow::SmsModemWrite)
            for (const WriteItem &item : SmsModemWriteItemsOf(row.pageSelector))
                for (const char *c : item.controls)
                    if (c && control == QLatin1String(c))
                        return QLatin1String(row.button);
    return {};
}

QMap<QString, QByteArray> ReadBackItems(const QString &button, const Form &form)
{
    const PageWriteRow *row = PageWrites::Row(button);
    // An unknown button name and a group read both give an empty map.
    if (!row || row->kind == PageWriteRow::GroupRead)
        return {};
    const bool smsModem = row->kind == PageWriteRow::SmsModemWrite;
    const QVector<WriteItem> items = smsModem ? SmsModemWriteItemsOf(row->pageSelector) : WriteItemsOf(row->pageSelector);
    const QVector<DecodeRow> &table = smsModem ? SmsModemDecodeTable() : DtuDecodeTable();
    QMap<QString, QByteArray> out;
    for (const WriteItem &item : items) {
        if (!readBack(item, table))
            continue;
        // Each item is built on its own, so its bytes can be stored under its own control and
        // compared one by one.
        const BlockBuild built = BuildBlockOfRows({item}, form);
        // A row left out by its condition, or refused, holds nothing to compare.
        if (built.ok() && !built.block.bytes.isEmpty())
            out.insert(QLatin1String(item.controls[0]), built.block.bytes);
    }
    return out;
}

QStringList DifferingFields(const QMap<QString, QByteArray> &written, const QMap<QString, QByteArray> &read)
{
    QStringList names;
    // A written control that is absent from read compares against an empty array and so counts as
    // differing. Controls found only in read are ignored.
    for (auto it = written.begin(); it != written.end(); ++it)
        if (read.value(it.key()) != it.value())
            names << it.key();
    return names;
}
