#include "gui/input_guard.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

InputGuard::InputGuard(QWidget *field, KeyFilter filter) : QObject(field), filter_(filter) {}

void InputGuard::install(QWidget *field, KeyFilter filter)
{
    field->installEventFilter(new InputGuard(field, filter));
}

void InputGuard::setLimit(QWidget *field, int limit)
{
    field->setProperty("typingLimit", limit);
}

int InputGuard::limit(const QWidget *field)
{
    return field->property("typingLimit").toInt();
}

bool InputGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const QString typed = key->text();
    if (typed.isEmpty() || key->key() == Qt::Key_Delete)
        return false; // movement and editing keys pass
    for (const QChar c : typed)
        if (!KeyAllowed(filter_, c))
            return true;
    const QChar first = typed.at(0);
    if (first.unicode() < 0x20)
        return false; // backspace and other editing characters never grow the text
    const int limit = InputGuard::limit(static_cast<QWidget *>(watched));
    if (limit <= 0)
        return false;
    int length = 0, selected = 0;
    if (auto *e = qobject_cast<QLineEdit *>(watched)) {
        length = int(e->text().size());
        selected = int(e->selectedText().size());
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(watched)) {
        length = int(m->toPlainText().size());
        selected = int(m->textCursor().selectedText().size());
    }
    return length - selected + int(typed.size()) > limit;
}
