/*
 * Carries out the parameter pages' enabling and visibility rules on a Form. Each handler reads the
 * current value of one list, check box or edit by name and sets the visibility, enabled state or
 * text of other controls. The handlers share no state, so each runs on its own in any order.
 */
#include "pages/page_rules.h"

namespace {
const QString MqttTab = QStringLiteral("TabSheet10");
const QString HttpTab = QStringLiteral("TabSheet11");

const char *const MultiServerControls[] = {
    "ComboBox25", "Edit78", "Edit79", "Edit80", "Edit81",
    "Label132", "Label133", "Label134", "Label135", "Label136",
};
const char *const DataModeControls[] = {"ComboBox15", "Label98"};

template <size_t N>
void enableAll(Form &form, const char *const (&names)[N], bool enabled)
{
    for (const char *name : names)
        form.setEnabled(QLatin1String(name), enabled);
}
} // namespace

void ComboBox6Click(Form &form)
{
    const int protocol = form.index(QStringLiteral("ComboBox6"));
    // Index -1 (nothing chosen) or an index past the fourth item leaves both tabs as they are;
    // index 0 or 1 hides both.
    if (protocol < 0 || protocol > 3)
        return;
    form.setVisible(MqttTab, protocol == 2);
    form.setVisible(HttpTab, protocol == 3);
}

void ComboBox7Click(Form &form)
{
    form.setVisible(QStringLiteral("GroupBox1"), form.index(QStringLiteral("ComboBox7")) == 3);
}

void CheckBox4Click(Form &form)
{
    enableAll(form, MultiServerControls, form.checked(QStringLiteral("CheckBox4")));
}

void CheckBox5Click(Form &form)
{
    enableAll(form, DataModeControls, form.checked(QStringLiteral("CheckBox5")));
}

void CheckBox7Click(Form &form)
{
    const QString clientId = QStringLiteral("Edit92");
    if (form.checked(QStringLiteral("CheckBox7"))) {
        form.setText(clientId, form.text(QStringLiteral("Edit1")));
        form.setEnabled(clientId, false);
    } else {
        form.setEnabled(clientId, true);
    }
}

void Edit53Exit(Form &form)
{
    const QString interval = QStringLiteral("Edit53");
    if (form.text(interval).isEmpty())
        form.setText(interval, QStringLiteral("0"));
}
