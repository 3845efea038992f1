#pragma once
// What the logic shows the user and asks of them: status-bar panels, the log,
// message boxes, yes/no questions, the password box and the file dialogs.
// The window shows them; dtuctl prints them and answers from its flags; the tests
// script the answers and record what was shown.
#include <QString>
#include <QStringList>
#include <optional>

class Presenter {
public:
    enum class Box { Information, Warning, Error };

    virtual ~Presenter() = default;

    // Status bar: panel 0 company or path text, 1 port or connection, 2 operation.
    virtual void setStatus(int panel, const QString &text) = 0;
    virtual QString status(int panel) const = 0;

    // The main log (Memo1): lines are added at the bottom.
    virtual void log(const QString &line) = 0;
    virtual void clearLog() = 0;
    virtual int logLineCount() const = 0;

    // A box with OK. On screen boxes come one at a time, in the order raised; the
    // operation that raised one goes on at once.
    virtual void message(Box kind, const QString &text) = 0;
    // A box the user must acknowledge before the operation that raised it goes on
    // (a check that warns and then sends). Elsewhere it is an ordinary message.
    virtual void acknowledge(Box kind, const QString &text) { message(kind, text); }
    // A yes/no question; true = Yes. On screen it comes after the boxes before it.
    virtual bool ask(const QString &question) = 0;
    // The password box with its window caption ("" = the main window's); nullopt = cancelled.
    virtual std::optional<QString> askPassword(const QString &prompt, const QString &caption = QString()) = 0;
    // File dialogs; "" = cancelled. filter is "Description (*.ini)".
    virtual QString openFileName(const QString &title, const QString &filter) = 0;
    virtual QString saveFileName(const QString &title, const QString &filter) = 0;

    // A file dialog with its starting folder and the extension added to a typed name
    // without one. nullopt = cancelled; an accepted empty name is "". The defaults
    // fall back on the two calls above, where "" means cancelled.
    struct FileDialog {
        QString title;          // "" = the toolkit's own
        QString filter;         // "Description (*.ini)"
        QString directory;      // "" = the current directory
        QString defaultSuffix;  // "ini"; "" = none
    };
    virtual std::optional<QString> chooseOpenFile(const FileDialog &d)
    {
        const QString name = openFileName(d.title, d.filter);
        return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    }
    virtual std::optional<QString> chooseSaveFile(const FileDialog &d)
    {
        const QString name = saveFileName(d.title, d.filter);
        return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    }

    void information(const QString &text) { message(Box::Information, text); }
    void warning(const QString &text) { message(Box::Warning, text); }
    void error(const QString &text) { message(Box::Error, text); }
};
