#pragma once
// The help text of each parameter field of the main window, shown as the only line
// of the main log when the field receives the focus.
#include <QList>
#include <QString>

struct FieldHintRow {
    const char *control;
    const char *english;
    const char *chinese;
};

// The hinted fields in the window's order.
const QList<FieldHintRow> &FieldHints();

// The hint of a field in the UI language: Chinese when uiLanguage is "CN", English
// otherwise; "" for a control without a hint.
QString FieldHint(const QString &controlName, const QString &uiLanguage);
