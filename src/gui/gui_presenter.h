#pragma once
// The Presenter on screen: the three status-bar panels, the log memo, message
// boxes (shown without holding the event loop), questions and file dialogs.
#include "platform/presenter.h"
#include <QPointer>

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
    bool ask(const QString &question) override;
    std::optional<QString> askPassword(const QString &prompt, const QString &caption = QString()) override;
    QString openFileName(const QString &title, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &filter) override;
    std::optional<QString> chooseOpenFile(const FileDialog &d) override;
    std::optional<QString> chooseSaveFile(const FileDialog &d) override;

private:
    std::optional<QString> chooseFile(const FileDialog &d, bool save);

    QWidget *window_;
    QPlainTextEdit *log_;
    QLabel *panels_[3];
};
