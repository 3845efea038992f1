#include "gui/wheel_guard.h"
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>

void WheelGuard::guardAll(QWidget *root)
{
    auto *guard = new WheelGuard(root);
    QList<QWidget *> boxes;
    for (QComboBox *c : root->findChildren<QComboBox *>())
        boxes.append(c);
    for (QAbstractSpinBox *s : root->findChildren<QAbstractSpinBox *>())
        boxes.append(s);
    for (QWidget *w : boxes) {
        w->setFocusPolicy(Qt::StrongFocus); // a wheel over it does not give it the focus
        w->installEventFilter(guard);
    }
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel || static_cast<QWidget *>(watched)->hasFocus())
        return false;
    // Not taken here: the application hands the ignored wheel on to the parents.
    event->ignore();
    return true;
}
