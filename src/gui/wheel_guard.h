#pragma once
// Lists, time and number boxes change by the mouse wheel only while they have the
// focus; otherwise the wheel scrolls the page under them, as the user meant.
#include <QObject>

class QWidget;

class WheelGuard : public QObject {
    Q_OBJECT
public:
    // Guards every combo box and spin box (time edits included) inside root.
    static void guardAll(QWidget *root);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
