#pragma once
// Marks the fields whose value differs from what the last read or file load put
// there: their look changes (a tinted background with a frame) so the user sees
// what a Set will change; the next read or load clears the marks.
#include "app/changed_fields.h"
#include <QObject>

class WidgetForm;
class QWidget;

class ChangeMarker : public QObject {
    Q_OBJECT
public:
    // The dynamic property a marked widget carries, and the style that shows it.
    static constexpr const char *Property = "changedSinceRead";
    static const char *const Style;

    ChangeMarker(WidgetForm &form, QObject *parent = nullptr);

    // A read or a load has filled the fields: they become the baseline.
    void rebase();
    // A read has started: its emptied fields are no change of the user's.
    void suspend();
    bool marked(const QString &field) const;

private:
    void update(const QString &field);

    WidgetForm &form_;
    ChangedFields fields_;
};
