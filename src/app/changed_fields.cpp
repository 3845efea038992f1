/*
 * Keeps a snapshot of the parameter pages' value fields as strings and compares the live form
 * against it field by field. Fields() is built once from the page tables. rebase() fills the
 * snapshot, and differs() and changed() read it, so a field missing from the snapshot never counts
 * as changed.
 */
#include "app/changed_fields.h"
#include "pages/page_controls.h"

namespace {
// The SMS sending page holds a message, not parameters of the device; the batch box
// is the tool's own setting.
const QString SendingPage = QStringLiteral("TabSheet5");
const QString BatchBox = QStringLiteral("CheckBox6");

// Combos compare by their index, check boxes by "1" or "0", and every other kind by its text.
QString valueOf(const Form &form, const ControlRow &row)
{
    switch (row.kind) {
    case ControlKind::Combo: return QString::number(form.index(row.name));
    case ControlKind::Check: return form.checked(row.name) ? QStringLiteral("1") : QStringLiteral("0");
    default: return form.text(row.name);
    }
}
} // namespace

const QStringList &ChangedFields::Fields()
{
    static const QStringList fields = [] {
        QStringList names;
        for (const PageTable &page : ParameterPages())
            if (page.tab != SendingPage)
                for (const ControlRow &row : page.rows)
                    if (row.name != BatchBox
                        && ((row.holdsValue() && row.kind != ControlKind::EditCombo && row.kind != ControlKind::Spin)
                            || row.kind == ControlKind::Check))
                        names << row.name;
        return names;
    }();
    return fields;
}

void ChangedFields::rebase(const Form &form)
{
    baseline_.clear();
    for (const QString &name : Fields())
        baseline_.insert(name, valueOf(form, *FindControl(name)));
}

bool ChangedFields::differs(const Form &form, const QString &field) const
{
    const auto it = baseline_.constFind(field);
    // With no baseline, constFind finds nothing and the answer is false.
    return it != baseline_.constEnd() && valueOf(form, *FindControl(field)) != *it;
}

QStringList ChangedFields::changed(const Form &form) const
{
    QStringList names;
    for (const QString &name : Fields())
        if (differs(form, name))
            names << name;
    return names;
}
