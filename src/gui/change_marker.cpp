/*
 * Watches every field of ChangedFields::Fields() through the change signal of its widget kind and
 * recomputes that field's mark; ChangedFields holds the baseline, which rebase takes from the form
 * and suspend clears. A mark is a dynamic property and a style sheet set together in update, and
 * marked reads only the property.
 */
#include "gui/change_marker.h"
#include "gui/widget_form.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QVariant>

const char *const ChangeMarker::Style = "background-color: #fff1a8; border: 1px solid #d08a00;";

ChangeMarker::ChangeMarker(WidgetForm &form, QObject *parent) : QObject(parent), form_(form)
{
    // A field without a widget, or with a widget of none of these kinds, gets no connection; its
    // mark changes only when rebase or suspend runs update.
    for (const QString &field : ChangedFields::Fields()) {
        QWidget *w = form_.widget(field);
        const auto changed = [this, field] { update(field); };
        if (auto *e = qobject_cast<QLineEdit *>(w))
            connect(e, &QLineEdit::textChanged, this, changed);
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            connect(m, &QPlainTextEdit::textChanged, this, changed);
        else if (auto *c = qobject_cast<QComboBox *>(w))
            connect(c, &QComboBox::currentIndexChanged, this, changed);
        else if (auto *t = qobject_cast<QTimeEdit *>(w))
            connect(t, &QTimeEdit::timeChanged, this, changed);
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            connect(b, &QAbstractButton::toggled, this, changed);
    }
}

void ChangeMarker::rebase()
{
    fields_.rebase(form_);
    for (const QString &field : ChangedFields::Fields())
        update(field);
}

void ChangeMarker::suspend()
{
    fields_.clear();
    // Every field is updated against the emptied baseline, so the marks follow it at once.
    for (const QString &field : ChangedFields::Fields())
        update(field);
}

bool ChangeMarker::marked(const QString &field) const
{
    const QWidget *w = form_.widget(field);
    return w && w->property(Property).toBool();
}

void ChangeMarker::update(const QString &field)
{
    QWidget *w = form_.widget(field);
    if (!w)
        return;
    const bool changed = fields_.differs(form_, field);
    // Nothing is touched when the mark already matches, so repeated signals do not set the style
    // sheet again.
    if (w->property(Property).toBool() == changed)
        return;
    w->setProperty(Property, changed);
    // Only a marked widget carries a style sheet; the others keep the platform look.
    w->setStyleSheet(changed ? QString::fromLatin1(Style) : QString());
}
