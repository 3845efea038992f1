#pragma once
// A Presenter that records what the user would have seen and answers from a script.
#include "platform/presenter.h"
#include <QList>
#include <QPair>
#include <QQueue>

class RecordingPresenter : public Presenter {
public:
    void setStatus(int panel, const QString &text) override;
    QString status(int panel) const override;
    void log(const QString &line) override { logLines.append(line); }
    void clearLog() override { logLines.clear(); }
    int logLineCount() const override { return int(logLines.size()); }
    void message(Box kind, const QString &text) override { messages.append({kind, text}); }
    bool ask(const QString &question) override;
    std::optional<QString> askPassword(const QString &prompt, const QString &caption = QString()) override;
    QString openFileName(const QString &title, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &filter) override;

    // What was shown.
    QStringList panels{QString(), QString(), QString()};
    QStringList logLines;
    QList<QPair<Box, QString>> messages;
    QStringList questions;
    QStringList prompts;
    QStringList passwordCaptions; // the caption of each password box, in order

    // Scripted answers, taken in order; when a queue is empty: No, cancel, "".
    QQueue<bool> answers;
    QQueue<std::optional<QString>> passwords;
    QQueue<QString> fileNames;

    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last().second; }
};
