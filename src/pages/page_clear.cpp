/*
 * Empties parameter fields by looking their rows up in the page tables: either whole tab sheets
 * minus a list of names, or numbered runs of edits and lists. Only edits, memos and lists change;
 * every other kind passes through untouched.
 */
#include "pages/page_clear.h"
#include "pages/page_controls.h"

namespace {
const char *const ClearedPages[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet7", "TabSheet8"};

// Fields of those pages that keep their design values.
const char *const KeptFields[] = {"Edit85", "Edit86", "Edit87", "ComboBox30", "Edit9", "Edit23"};

bool kept(const QString &name)
{
    for (const char *k : KeptFields)
        if (name == QLatin1String(k))
            return true;
    return false;
}

void clearField(Form &form, const ControlRow &row)
{
    switch (row.kind) {
    case ControlKind::Edit:
    case ControlKind::Memo:
        form.setText(row.name, QString());
        break;
    case ControlKind::Combo:
    case ControlKind::EditCombo:
        // Index -1 leaves the list with no selection at all, rather than returning it to its
        // design pick.
        form.setIndex(row.name, -1);
        break;
    default:
        break;
    }
}

// Builds each name from prefix and number; for example "Edit" 54..69 gives Edit54 to Edit69. A
// name with no table row is skipped. Both bounds are inclusive, so 16..16 touches exactly one
// list.
void clearNumbered(Form &form, const char *prefix, int first, int last)
{
    for (int n = first; n <= last; ++n)
        if (const ControlRow *row = FindControl(QLatin1String(prefix) + QString::number(n)))
            clearField(form, *row);
}
} // namespace

void ClearParameterPages(Form &form)
{
    for (const char *tab : ClearedPages) {
        const PageTable *page = FindPage(QLatin1String(tab));
        // A tab name that has no page table is skipped rather than treated as an error.
        if (!page)
            continue;
        for (const ControlRow &row : page->rows)
            if (!kept(row.name))
                clearField(form, row);
    }
}

void ClearBackupNumbers(Form &form)
{
    clearNumbered(form, "Edit", 54, 69);
    clearNumbered(form, "ComboBox", 16, 16);
}

void ClearIoAlarmFields(Form &form)
{
    clearNumbered(form, "ComboBox", 17, 24);
    clearNumbered(form, "Edit", 70, 77);
}
