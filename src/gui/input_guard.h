#pragma once
// Typing rules of a text field: its key filter and its length limit. Both act on
// typed characters only; a value set by a read or a parameter file is shown whole.
#include "pages/key_filters.h"
#include <QObject>

class QWidget;

class InputGuard : public QObject {
    Q_OBJECT
public:
    // Installs the guard on a QLineEdit or QPlainTextEdit (the guard is its child).
    static void install(QWidget *field, KeyFilter filter);
    // The typing limit lives in the "typingLimit" property; 0 = none.
    static void setLimit(QWidget *field, int limit);
    static int limit(const QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    InputGuard(QWidget *field, KeyFilter filter);
    KeyFilter filter_;
};
