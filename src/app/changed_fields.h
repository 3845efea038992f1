#pragma once
// Which fields differ from what the last read or file load put there, so the window
// can show what a Set would change. The baseline is every value field of the
// parameter pages (not the SMS sending page) as it stood then; before the first
// read or load there is none and nothing counts as changed.
#include "platform/form.h"
#include <QHash>
#include <QStringList>

class ChangedFields {
public:
    // The fields the baseline covers, in the pages' order.
    static const QStringList &Fields();

    // Takes the form as it stands as the new baseline: nothing differs now.
    void rebase(const Form &form);
    // Forgets the baseline (before a read's answer has come).
    void clear() { baseline_.clear(); }
    bool hasBaseline() const { return !baseline_.isEmpty(); }

    // True when the field's value differs from the baseline.
    bool differs(const Form &form, const QString &field) const;
    // Every field that differs, in the pages' order.
    QStringList changed(const Form &form) const;

private:
    QHash<QString, QString> baseline_;
};
