/*
 * Keeps Memo1 as lines joined by newlines; the line count is the number of newlines plus one, or
 * zero when the memo is empty.
 */
#include "app/comm_log.h"

int CommLogLineCount(const Form &commForm)
{
    const QString memo = commForm.text(QStringLiteral("Memo1"));
    return memo.isEmpty() ? 0 : int(memo.count(QLatin1Char('\n'))) + 1;
}

void AppendCommLog(Form &commForm, const QString &line)
{
    QString memo = commForm.text(QStringLiteral("Memo1"));
    // At 101 lines the memo is emptied, so after this append it holds only the new line.
    if (CommLogLineCount(commForm) > CommLogMaxLines)
        memo.clear();
    if (!memo.isEmpty())
        memo += QLatin1Char('\n');
    commForm.setText(QStringLiteral("Memo1"), memo + line);
}
