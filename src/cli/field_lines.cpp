/*
 * Turns the form's parameter fields into "Name=value" lines and splits the parameter pages into a
 * DTU set and an SMS-Modem set by tab name. The tab lists and FieldLines all walk ParameterPages()
 * in its own order, so the lines follow the page tables whatever order the given tab list has.
 */
#include "cli/field_lines.h"
#include "pages/page_controls.h"

namespace {
const QStringList SmsModemTabs = {QStringLiteral("TabSheet4"), QStringLiteral("TabSheet5"), QStringLiteral("TabSheet6")};

QString valueOf(const Form &form, const ControlRow &row)
{
    switch (row.kind) {
    case ControlKind::Combo:
    case ControlKind::EditCombo:
        // Lists print their selected index, not the item text.
        return QString::number(form.index(row.name));
    case ControlKind::Check:
        return form.checked(row.name) ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return EscapeFieldText(form.text(row.name));
    }
}
} // namespace

QStringList DtuPageTabs()
{
    QStringList tabs;
    for (const PageTable &page : ParameterPages())
        if (!SmsModemTabs.contains(page.tab))
            tabs << page.tab;
    return tabs;
}

QStringList SmsModemPageTabs()
{
    QStringList tabs;
    for (const PageTable &page : ParameterPages())
        if (SmsModemTabs.contains(page.tab))
            tabs << page.tab;
    return tabs;
}

QStringList FieldLines(const Form &form, const QStringList &tabs)
{
    QStringList lines;
    for (const PageTable &page : ParameterPages()) {
        if (!tabs.contains(page.tab))
            continue;
        for (const ControlRow &row : page.rows)
            if (row.holdsValue() || row.kind == ControlKind::Check)
                lines << row.name + QLatin1Char('=') + valueOf(form, row);
    }
    return lines;
}

QString EscapeFieldText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            // Other control characters and DEL become "\x" with two upper-case hex digits, so 0x1B
            // gives "\x1B"; every other character, including those from 0x80 up, is kept as it is.
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                out += QLatin1String("\\x") + QString::number(c.unicode(), 16).rightJustified(2, QLatin1Char('0')).toUpper();
            else
                out += c;
        }
    }
    return out;
}
