/*
 * Implements PrintPresenter's output to stderr while keeping the status panel texts and a count of
 * log lines, so code that asks status() or logLineCount() sees what a window would hold.
 */
#include "cli/print_presenter.h"
#include <cstdio>

namespace {
// Box texts may hold "\r\n"; a terminal wants plain line breaks.
QByteArray terminalText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t.toLocal8Bit();
}
} // namespace

void PrintError(const QString &text)
{
    std::fprintf(stderr, "%s\n", terminalText(text).constData());
    std::fflush(stderr);
}

void PrintPresenter::setStatus(int panel, const QString &text)
{
    if (panel < 0)
        return;
    // A panel past the end grows the list with empty texts; setStatus(5, …) with three panels adds
    // panels 3, 4 and 5. A negative panel is ignored.
    while (panels_.size() <= panel)
        panels_.append(QString());
    panels_[panel] = text;
    if (verbose_)
        PrintError(QStringLiteral("[status %1] ").arg(panel) + text);
}

QString PrintPresenter::status(int panel) const
{
    return panel >= 0 && panel < panels_.size() ? panels_.at(panel) : QString();
}

void PrintPresenter::log(const QString &line)
{
    // Log lines are always counted but only printed with --verbose.
    ++lines_;
    if (verbose_)
        PrintError(QStringLiteral("[log] ") + line);
}

void PrintPresenter::message(Box kind, const QString &text)
{
    switch (kind) {
    case Box::Information:
        if (verbose_)
            PrintError(QStringLiteral("[info] ") + text);
        break;
    case Box::Warning:
        // Warnings and errors print whether or not --verbose is set.
        PrintError(QStringLiteral("warning: ") + text);
        break;
    case Box::Error:
        PrintError(QStringLiteral("error: ") + text);
        break;
    }
}

bool PrintPresenter::ask(const QString &question)
{
    if (verbose_)
        PrintError(QStringLiteral("[question, answered No] ") + question);
    // Every question is answered No, so no confirmation step goes ahead.
    return false;
}
