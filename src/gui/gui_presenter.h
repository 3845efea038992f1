#pragma once
// The Presenter on screen: the three status-bar panels, the log memo, message
// boxes, questions and file dialogs. Boxes never stack: one is open at a time and
// the next waits for it, in the order raised. A message does not hold the
// operation that raised it; a question, an acknowledged warning, the password box
// and the file dialogs first wait for the boxes before them, then for their answer
// (each a modal dialog's own event loop, as QMessageBox::exec runs one).
#include "platform/presenter.h"
#include <QPointer>
#include <QQueue>

class QDialog;
class QLabel;
class QPlainTextEdit;
class QStatusBar;
class QWidget;

class GuiPresenter : public Presenter {
public:
    GuiPresenter(QWidget *window, QStatusBar *bar, QPlainTextEdit *log);

    // The log never holds more characters than this: older lines go first, and a
    // longer line is cut. Beside the 1000-line rule, it keeps a device that streams
    // with echo on from growing the window without bound.
    static constexpr int MaxLogChars = 200000;

    void setStatus(int panel, const QString &text) override;
    QString status(int panel) const override;
    void log(const QString &line) override;
    void clearLog() override;
    int logLineCount() const override;
    void message(Box kind, const QString &text) override;
    void acknowledge(Box kind, const QString &text) override;
    bool ask(const QString &question) override;
    std::optional<QString> askPassword(const QString &prompt, const QString &caption = QString()) override;
    QString openFileName(const QString &title, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &filter) override;
    std::optional<QString> chooseOpenFile(const FileDialog &d) override;
    std::optional<QString> chooseSaveFile(const FileDialog &d) override;

    // Log lines begin with the time of day ("hh:mm:ss.zzz ") while on; off at start.
    void setTimeStamps(bool on) { timeStamps_ = on; }
    bool timeStamps() const { return timeStamps_; }
    QString logText() const;

private:
    std::optional<QString> chooseFile(const FileDialog &d, bool save);
    void showNextBox();
    void waitForBoxes(); // until every box raised so far has been closed

    struct PendingBox {
        Box kind;
        QString text;
    };
    QQueue<PendingBox> pending_;
    QPointer<QDialog> openBox_;
    bool timeStamps_ = false;

    QWidget *window_;
    QPlainTextEdit *log_;
    QLabel *panels_[3];
};
