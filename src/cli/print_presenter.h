#pragma once
// dtuctl's Presenter: warnings and errors go to stderr; status texts, information
// boxes and log lines too, but only with --verbose, so that stdout holds nothing
// but results. Questions are answered No, the password prompt gets --password (cancelled
// without it) and file prompts are cancelled.
#include "platform/presenter.h"
#include <QStringList>

class PrintPresenter : public Presenter {
public:
    explicit PrintPresenter(bool verbose) : verbose_(verbose) {}

    void setStatus(int panel, const QString &text) override;
    QString status(int panel) const override;
    void log(const QString &line) override;
    void clearLog() override { lines_ = 0; }
    int logLineCount() const override { return lines_; }
    void message(Box kind, const QString &text) override;
    bool ask(const QString &question) override;
    // The password given with --password; cancelled without one.
    std::optional<QString> askPassword(const QString &, const QString & = QString()) override { return password_; }
    void setPassword(std::optional<QString> password) { password_ = std::move(password); }
    QString openFileName(const QString &, const QString &) override { return QString(); }
    QString saveFileName(const QString &, const QString &) override { return QString(); }

private:
    bool verbose_;
    QStringList panels_{QString(), QString(), QString()};
    int lines_ = 0;
    std::optional<QString> password_;
};

// One line on stderr, in the terminal's encoding.
void PrintError(const QString &text);
