/*
 * Records every status, log line, message, question and prompt the code under test produces, and
 * answers from scripted queues in order, falling back to No, cancel or an empty name once a queue
 * is empty.
 */
#include "recording_presenter.h"

void RecordingPresenter::setStatus(int panel, const QString &text)
{
    // Grows the list with empty texts, so a panel past the first three can be set.
    while (panels.size() <= panel)
        panels.append(QString());
    panels[panel] = text;
}

QString RecordingPresenter::status(int panel) const
{
    return panel >= 0 && panel < panels.size() ? panels.at(panel) : QString();
}

bool RecordingPresenter::ask(const QString &question)
{
    questions.append(question);
    return answers.isEmpty() ? false : answers.dequeue();
}

std::optional<QString> RecordingPresenter::askPassword(const QString &prompt, const QString &caption)
{
    prompts.append(prompt);
    passwordCaptions.append(caption);
    return passwords.isEmpty() ? std::nullopt : passwords.dequeue();
}

// Open and save share one fileNames queue and both record their title in prompts.
QString RecordingPresenter::openFileName(const QString &title, const QString &)
{
    prompts.append(title);
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString RecordingPresenter::saveFileName(const QString &title, const QString &)
{
    prompts.append(title);
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}
