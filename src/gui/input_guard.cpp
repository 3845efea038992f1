#include "gui/input_guard.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>

namespace {
bool isNavigation(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}
} // namespace

InputGuard::InputGuard(QWidget *field, KeyFilter filter) : QObject(field), filter_(filter)
{
    field->setProperty("keyFilter", int(filter));
    if (auto *e = qobject_cast<QLineEdit *>(field)) {
        last_ = e->text();
        // textEdited comes before textChanged, and only for the user's edits.
        connect(e, &QLineEdit::textEdited, this, [this, e](const QString &now) { holdRules(e, now); });
        connect(e, &QLineEdit::textChanged, this, [this, e] { last_ = e->text(); });
    }
    if (auto *m = qobject_cast<QPlainTextEdit *>(field))
        m->setTabChangesFocus(true);
}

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

KeyFilter InputGuard::filter(const QWidget *field)
{
    return KeyFilter(field->property("keyFilter").toInt());
}

QString InputGuard::admit(const QWidget *field, int keptLength, const QString &inserted)
{
    return AcceptedInsertion(filter(field), limit(field), keptLength, inserted);
}

// Typed characters are checked before the field sees them; whatever else changed
// the text (paste, drop, input method, undo) is checked here afterwards: the part
// between the unchanged head and tail is what entered, and it ends at the cursor.
void InputGuard::holdRules(QLineEdit *edit, const QString &now)
{
    const QString before = last_;
    const int cursor = edit->cursorPosition();
    int tail = 0;
    const int maxTail = qMin(int(now.size()) - cursor, int(before.size()));
    while (tail < maxTail && before.at(before.size() - 1 - tail) == now.at(now.size() - 1 - tail))
        ++tail;
    int head = 0;
    const int maxHead = qMin(before.size(), now.size()) - tail;
    while (head < maxHead && before.at(head) == now.at(head))
        ++head;
    const QString inserted = now.mid(head, now.size() - tail - head);
    const QString accepted = admit(edit, head + tail, inserted);
    if (accepted == inserted)
        return;
    if (accepted.isEmpty() && !inserted.isEmpty() && admit(edit, 0, inserted).isEmpty()) {
        edit->setText(before); // refused whole: the field stays as it was
        edit->setCursorPosition(int(before.size()) - tail);
        return;
    }
    edit->setText(now.left(head) + accepted + now.right(tail));
    edit->setCursorPosition(head + int(accepted.size()));
}

bool InputGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (isNavigation(key))
        return false;
    // Shortcuts (Ctrl+V, Ctrl+Z...; not AltGr, which some systems send as Ctrl+Alt)
    // act as the field knows; what they bring in is checked after.
    const Qt::KeyboardModifiers mods = key->modifiers();
    if ((mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier))
        return false;
    const QString typed = key->text();
    if (typed.isEmpty() || key->key() == Qt::Key_Delete)
        return false; // movement and editing keys pass
    const QChar first = typed.at(0);
    if (first.unicode() < 0x20 || first.unicode() == 0x7F)
        return false; // backspace and shortcuts (Ctrl+V...): what they bring in is checked after
    int length = 0, selected = 0;
    if (auto *e = qobject_cast<QLineEdit *>(watched)) {
        length = int(e->text().size());
        selected = int(e->selectedText().size());
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(watched)) {
        length = int(m->toPlainText().size());
        selected = int(m->textCursor().selectedText().size());
    }
    return admit(static_cast<QWidget *>(watched), length - selected, typed) != typed;
}

// ---- GuardedMemo -------------------------------------------------------------

GuardedMemo::GuardedMemo(QWidget *parent) : QPlainTextEdit(parent) {}

int GuardedMemo::keptLength(int replaced) const
{
    return int(toPlainText().size() - textCursor().selectedText().size()) - replaced;
}

void GuardedMemo::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    const QString text = source->text();
    const QString accepted = InputGuard::admit(this, keptLength(0), text);
    if (accepted.isEmpty())
        return;
    QMimeData allowed;
    allowed.setText(accepted);
    QPlainTextEdit::insertFromMimeData(&allowed);
}

void GuardedMemo::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    const QString accepted = InputGuard::admit(this, keptLength(event->replacementLength()), commit);
    if (accepted == commit)
        return QPlainTextEdit::inputMethodEvent(event);
    QInputMethodEvent allowed(event->preeditString(), event->attributes());
    allowed.setCommitString(accepted, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&allowed);
}
