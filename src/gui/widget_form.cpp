/*
 * Gives the core logic one name-based interface over real widgets. Each getter and setter tries
 * the name in turn against the bound tab widget and its sheets, the bound actions, and then the
 * bound widgets, dispatched by their Qt type. A name none of these take falls through to rest_.
 * Names come from bind, bindAction and bindTabs; bindTabs files the sheets under the object names
 * they already carry, so the sheets must be named before it is called. Memo text uses CR LF on the
 * form side and LF inside the widget, and text that only grows is appended.
 */
#include "gui/widget_form.h"
#include "gui/input_guard.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QScrollBar>
#include <QTabWidget>

namespace {
// A memo that grows by lines at its end (a log) gets them appended: the view stays
// where the user has it, and follows the end when it was there.
void setMemoText(QPlainTextEdit *m, const QString &plain)
{
    const QString old = m->toPlainText();
    // The whole text is replaced when the memo is empty, when the new text is not longer, or when
    // it does not start with the old text. Old text a\nb and new text a\nb\nc append only \nc.
    if (old.isEmpty() || plain.size() <= old.size() || !plain.startsWith(old))
        return m->setPlainText(plain);
    QScrollBar *bar = m->verticalScrollBar();
    // Read before inserting, since the insertion raises the scroll bar's maximum.
    const bool following = bar->value() == bar->maximum();
    QTextCursor end(m->document());
    end.movePosition(QTextCursor::End);
    end.insertText(plain.mid(old.size()));
    // Only a view that was at the end follows; otherwise the scroll position is left alone.
    if (following)
        bar->setValue(bar->maximum());
}
} // namespace


void WidgetForm::bind(const QString &name, QWidget *widget)
{
    // The object name is set to the bound name. Binding the same name again replaces the earlier
    // widget in the map.
    widget->setObjectName(name);
    widgets_.insert(name, widget);
}

void WidgetForm::bindAction(const QString &name, QAction *action)
{
    action->setObjectName(name);
    actions_.insert(name, action);
}

void WidgetForm::bindTabs(QTabWidget *tabs, const QString &controlName)
{
    tabs_ = tabs;
    tabsName_ = controlName;
    tabs->setObjectName(controlName);
    // Sheets are filed under their existing object names; an unnamed sheet goes under the empty
    // name.
    for (int i = 0; i < tabs->count(); ++i)
        sheets_.insert(tabs->widget(i)->objectName(), tabs->widget(i));
}

int WidgetForm::tabIndex(const QString &name) const
{
    // Gives -1 when no tab widget is bound or the name is not a sheet's.
    return tabs_ && sheets_.contains(name) ? tabs_->indexOf(sheets_.value(name)) : -1;
}

bool WidgetForm::has(const QString &name) const
{
    // Also true for names that only rest_ knows.
    return widgets_.contains(name) || actions_.contains(name) || sheets_.contains(name)
        || name == tabsName_ || rest_.has(name);
}

QString WidgetForm::text(const QString &name) const
{
    // The tab widget's own text is the current sheet's object name; setText takes the same kind of
    // name to switch sheets.
    if (name == tabsName_ && tabs_)
        return tabs_->currentWidget() ? tabs_->currentWidget()->objectName() : QString();
    if (const int t = tabIndex(name); t >= 0)
        return tabs_->tabText(t);
    if (QAction *a = actions_.value(name))
        return a->text();
    QWidget *w = widgets_.value(name);
    if (auto e = qobject_cast<QLineEdit *>(w)) return e->text();
    // A memo's lines end in CR LF, as its text travels to the device and into files.
    if (auto m = qobject_cast<QPlainTextEdit *>(w)) return m->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    if (auto c = qobject_cast<QComboBox *>(w)) return c->currentText();
    if (auto b = qobject_cast<QAbstractButton *>(w)) return b->text();
    if (auto l = qobject_cast<QLabel *>(w)) return l->text();
    if (auto g = qobject_cast<QGroupBox *>(w)) return g->title();
    if (auto d = qobject_cast<QDateTimeEdit *>(w)) return d->text();
    // The spin box's value as a decimal string.
    if (auto n = qobject_cast<QSpinBox *>(w)) return QString::number(n->value());
    return rest_.text(name);
}

void WidgetForm::setText(const QString &name, const QString &text)
{
    if (name == tabsName_ && tabs_) {
        // A name that is not a sheet's leaves the current tab as it is.
        if (const int t = tabIndex(text); t >= 0)
            tabs_->setCurrentIndex(t);
        return;
    }
    if (const int t = tabIndex(name); t >= 0)
        return tabs_->setTabText(t, text);
    if (QAction *a = actions_.value(name))
        return a->setText(text);
    QWidget *w = widgets_.value(name);
    if (auto e = qobject_cast<QLineEdit *>(w)) return e->setText(text);
    // CR LF becomes LF first, so the prefix test in setMemoText compares like with like.
    if (auto m = qobject_cast<QPlainTextEdit *>(w)) return setMemoText(m, QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    if (auto c = qobject_cast<QComboBox *>(w)) {
        // An editable list takes any text. A fixed list selects the matching item, and a text that
        // is not found clears the selection, since findText gives -1.
        if (c->isEditable())
            return c->setEditText(text);
        return c->setCurrentIndex(c->findText(text));
    }
    if (auto b = qobject_cast<QAbstractButton *>(w)) return b->setText(text);
    if (auto l = qobject_cast<QLabel *>(w)) return l->setText(text);
    if (auto g = qobject_cast<QGroupBox *>(w)) return g->setTitle(text);
    if (auto d = qobject_cast<QDateTimeEdit *>(w)) {
        // Parsed with the edit's own display format. Text that does not parse leaves the value
        // unchanged.
        const QDateTime parsed = QDateTime::fromString(text, d->displayFormat());
        if (parsed.isValid())
            d->setDateTime(parsed);
        return;
    }
    // Text that is not a number reads as 0, which the spin box then limits to its range.
    if (auto n = qobject_cast<QSpinBox *>(w)) return n->setValue(text.toInt());
    rest_.setText(name, text);
}

int WidgetForm::index(const QString &name) const
{
    if (auto c = qobject_cast<QComboBox *>(widgets_.value(name)))
        return c->currentIndex();
    return rest_.index(name);
}

void WidgetForm::setIndex(const QString &name, int index)
{
    if (auto c = qobject_cast<QComboBox *>(widgets_.value(name)))
        return c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
    rest_.setIndex(name, index);
}

QStringList WidgetForm::items(const QString &name) const
{
    if (auto c = qobject_cast<QComboBox *>(widgets_.value(name))) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out.append(c->itemText(i));
        return out;
    }
    return rest_.items(name);
}

void WidgetForm::setItems(const QString &name, const QStringList &items)
{
    if (auto c = qobject_cast<QComboBox *>(widgets_.value(name))) {
        const int keep = c->currentIndex();
        c->clear();
        c->addItems(items);
        // The old index survives if the new list is long enough. Index 4 with a new list of three
        // items becomes -1.
        c->setCurrentIndex(keep < items.size() ? keep : -1);
        return;
    }
    rest_.setItems(name, items);
}

bool WidgetForm::checked(const QString &name) const
{
    // An action and a widget bound under the same name resolve to the action, here and in every
    // accessor that checks actions first.
    if (QAction *a = actions_.value(name))
        return a->isChecked();
    if (auto b = qobject_cast<QAbstractButton *>(widgets_.value(name)))
        return b->isChecked();
    return rest_.checked(name);
}

void WidgetForm::setChecked(const QString &name, bool checked)
{
    if (QAction *a = actions_.value(name))
        return a->setChecked(checked);
    if (auto b = qobject_cast<QAbstractButton *>(widgets_.value(name)))
        return b->setChecked(checked);
    rest_.setChecked(name, checked);
}

bool WidgetForm::enabled(const QString &name) const
{
    if (const int t = tabIndex(name); t >= 0)
        return tabs_->isTabEnabled(t);
    if (QAction *a = actions_.value(name))
        return a->isEnabled();
    if (QWidget *w = widgets_.value(name))
        return w->isEnabled();
    return rest_.enabled(name);
}

void WidgetForm::setEnabled(const QString &name, bool enabled)
{
    if (const int t = tabIndex(name); t >= 0)
        return tabs_->setTabEnabled(t, enabled);
    if (QAction *a = actions_.value(name))
        return a->setEnabled(enabled);
    if (QWidget *w = widgets_.value(name))
        return w->setEnabled(enabled);
    rest_.setEnabled(name, enabled);
}

bool WidgetForm::visible(const QString &name) const
{
    if (const int t = tabIndex(name); t >= 0)
        return tabs_->isTabVisible(t);
    if (QAction *a = actions_.value(name))
        return a->isVisible();
    if (QAction *a = toolbarActions_.value(name))
        return a->isVisible();
    // isHidden reflects only the widget's own flag, so a field on a tab that is not shown still
    // reads as visible.
    if (QWidget *w = widgets_.value(name))
        return !w->isHidden();
    return rest_.visible(name);
}

void WidgetForm::setVisible(const QString &name, bool visible)
{
    if (const int t = tabIndex(name); t >= 0)
        return tabs_->setTabVisible(t, visible);
    if (QAction *a = actions_.value(name))
        return a->setVisible(visible);
    // The companion label follows without returning, so the lookup goes on to reach the field
    // itself.
    if (QWidget *c = companions_.value(name))
        c->setVisible(visible);
    if (QAction *a = toolbarActions_.value(name))
        return a->setVisible(visible);
    if (QWidget *w = widgets_.value(name))
        return w->setVisible(visible);
    rest_.setVisible(name, visible);
}

QString WidgetForm::hint(const QString &name) const
{
    if (QAction *a = actions_.value(name))
        return a->toolTip();
    if (QWidget *w = widgets_.value(name))
        return w->toolTip();
    return rest_.hint(name);
}

void WidgetForm::setHint(const QString &name, const QString &hint)
{
    if (QAction *a = actions_.value(name))
        return a->setToolTip(hint);
    if (QWidget *w = widgets_.value(name))
        return w->setToolTip(hint);
    rest_.setHint(name, hint);
}

int WidgetForm::maxLength(const QString &name) const
{
    // The limit lives in the InputGuard and not in the widget's own maximum length.
    if (QWidget *w = widgets_.value(name); qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
        return InputGuard::limit(w);
    return rest_.maxLength(name);
}

void WidgetForm::setMaxLength(const QString &name, int length)
{
    // Not QLineEdit::setMaxLength: that would cut a longer value a device sends.
    if (QWidget *w = widgets_.value(name); qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
        return InputGuard::setLimit(w, length);
    rest_.setMaxLength(name, length);
}

void WidgetForm::setFocus(const QString &name)
{
    if (const int t = tabIndex(name); t >= 0)
        return tabs_->setCurrentIndex(t);
    if (QWidget *w = widgets_.value(name)) {
        // Bring the field's tab sheet to the front first, as a focus move would.
        for (auto it = sheets_.constBegin(); it != sheets_.constEnd(); ++it)
            if (it.value()->isAncestorOf(w))
                tabs_->setCurrentWidget(it.value());
        w->setFocus(Qt::OtherFocusReason);
    }
    // rest_ is told as well, whether or not a widget here took the focus.
    rest_.setFocus(name);
}

QString WidgetForm::focused() const
{
    // The focus widget is matched by identity against the bound widgets; a focused widget that was
    // never bound falls through to rest_.
    if (QWidget *w = QApplication::focusWidget())
        for (auto it = widgets_.constBegin(); it != widgets_.constEnd(); ++it)
            if (it.value() == w)
                return it.key();
    return rest_.focused();
}
