#pragma once
// Typing rules of a text field: its key filter and its length limit. They hold for
// every way text enters (typing, paste, drop, input method): text with a character
// the filter refuses changes nothing, text over the limit is cut at the limit. A
// value set by a read or a parameter file is shown whole. Tab, Enter and Esc are
// navigation, never input; in a memo Tab moves the focus too.
#include "pages/key_filters.h"
#include <QObject>
#include <QPlainTextEdit>

class QLineEdit;

class InputGuard : public QObject {
    Q_OBJECT
public:
    // Installs the guard on a QLineEdit or QPlainTextEdit (the guard is its child).
    // A memo should be a GuardedMemo, so that pasting and dropping are guarded too.
    static void install(QWidget *field, KeyFilter filter);
    // The typing limit lives in the "typingLimit" property; 0 = none.
    static void setLimit(QWidget *field, int limit);
    static int limit(const QWidget *field);
    static KeyFilter filter(const QWidget *field);
    // What the field takes of text entering it beside keptLength characters that stay.
    static QString admit(const QWidget *field, int keptLength, const QString &inserted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    InputGuard(QWidget *field, KeyFilter filter);
    void holdRules(QLineEdit *edit, const QString &now);

    KeyFilter filter_;
    QString last_; // a line edit's text before the edit being checked
};

// A memo whose paste, drop and input-method text obey its InputGuard.
class GuardedMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit GuardedMemo(QWidget *parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData *source) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    int keptLength(int replaced) const;
};
