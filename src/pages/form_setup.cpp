/*
 * Writes the page tables into a Form. Each tab sheet gets its caption and its start visibility,
 * then each of its rows gets the design state that fits its kind, in Chinese or English. The batch
 * controls beside the device ID are handled separately by variant, after the tables.
 */
#include "pages/form_setup.h"
#include "pages/page_controls.h"

namespace {
// Only kinds that show text or items receive them. Check boxes also take their design tick. Edits
// and memos take the typing limit of the chosen language before the design text. Spin buttons and
// progress bars get only the enabled and visible state that every row ends with.
void setUpRow(Form &form, const ControlRow &row, bool english)
{
    switch (row.kind) {
    case ControlKind::Label:
    case ControlKind::Button:
    case ControlKind::Group:
    case ControlKind::Radio:
        form.setText(row.name, row.caption(english));
        break;
    case ControlKind::Check:
        form.setText(row.name, row.caption(english));
        form.setChecked(row.name, row.designChecked);
        break;
    case ControlKind::Edit:
    case ControlKind::Memo:
        form.setMaxLength(row.name, row.maxLength(english));
        form.setText(row.name, row.design);
        break;
    case ControlKind::Time:
    case ControlKind::Spin:
        form.setText(row.name, row.design);
        break;
    case ControlKind::Combo:
    case ControlKind::EditCombo:
        form.setItems(row.name, row.items(english));
        form.setIndex(row.name, row.designIndex);
        break;
    case ControlKind::SpinButton:
    case ControlKind::Progress:
        break;
    }
    form.setEnabled(row.name, row.enabled);
    form.setVisible(row.name, row.visible);
}
} // namespace

void SetUpPageControls(Form &form, const QString &uiLanguage)
{
    // The language is decided once and passed to every row, so all pages switch together.
    const bool english = UseEnglishTexts(uiLanguage);
    for (const PageTable &page : ParameterPages()) {
        form.setText(page.tab, page.caption(english));
        form.setVisible(page.tab, page.visible);
        for (const ControlRow &row : page.rows)
            setUpRow(form, row, english);
    }
}

void SetUpBatchControls(Form &form, bool factoryVariant)
{
    form.setChecked(QStringLiteral("CheckBox6"), factoryVariant);
    form.setVisible(QStringLiteral("CheckBox6"), factoryVariant);
    form.setVisible(QStringLiteral("SpinButton1"), factoryVariant);
}
