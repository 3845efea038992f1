#pragma once
// A MemoryForm that remembers the name of every control written, to show that an
// operation touched nothing beyond what it names.
#include "platform/form.h"
#include <QSet>

class WatchedForm : public MemoryForm {
public:
    QSet<QString> written;
    void setText(const QString &n, const QString &t) override { written << n; MemoryForm::setText(n, t); }
    void setIndex(const QString &n, int i) override { written << n; MemoryForm::setIndex(n, i); }
    void setItems(const QString &n, const QStringList &i) override { written << n; MemoryForm::setItems(n, i); }
    void setChecked(const QString &n, bool c) override { written << n; MemoryForm::setChecked(n, c); }
    void setEnabled(const QString &n, bool e) override { written << n; MemoryForm::setEnabled(n, e); }
    void setVisible(const QString &n, bool v) override { written << n; MemoryForm::setVisible(n, v); }
    void setHint(const QString &n, const QString &h) override { written << n; MemoryForm::setHint(n, h); }
    void setMaxLength(const QString &n, int l) override { written << n; MemoryForm::setMaxLength(n, l); }
    void setFocus(const QString &n) override { written << n; MemoryForm::setFocus(n); }
};
