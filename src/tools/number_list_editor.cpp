/*
 * Ties the editor's memo, the target combo box and SimCode.txt together through NumberListFile.
 * MemoText and LoadTargetList read the file. FillTargetList turns text into combo items. Accept
 * refills the list and then writes the memo back.
 */
#include "tools/number_list_editor.h"
#include "files/number_list_file.h"
#include "platform/form.h"
#include "platform/presenter.h"
#include "tools/sms_texts.h"

using namespace SmsTexts;

namespace NumberListEditor {

namespace {
const QString Target = QStringLiteral("ComboBox_4");

QStringList linesOf(QString text)
{
    // CR LF and LF both end a line, and a final line break adds no empty last line: "a\r\nb\r\n"
    // gives "a" and "b".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
} // namespace

Captions EditorCaptions(const QString &uiLanguage)
{
    const bool ch = uiLanguage == QLatin1String("CN");
    return {Text(EditorCaption, ch), Text(EditorLabel, ch), Text(EditorOk, ch), Text(EditorCancel, ch)};
}

QString MemoText(const QString &dir, QString *refusal, bool chinese)
{
    WholeFile::Contents status;
    const QStringList lines = NumberListFile::ReadLines(NumberListFile::PathIn(dir), nullptr, &status);
    if (refusal)
        *refusal = NumberListFile::Refusal(status, chinese);
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n'));
}

QString NotReadText(const QString &dir, const QString &refusal, bool chinese)
{
    return Text(NotRead, chinese).arg(NumberListFile::PathIn(dir), refusal);
}

void FillTargetList(Form &form, const QString &text)
{
    const QStringList numbers = NumberListFile::Numbers(linesOf(text));
    form.setItems(Target, numbers);
    // Index -1 leaves nothing selected when no numbers remain. Otherwise the first number is also
    // put into the box's text.
    form.setIndex(Target, numbers.isEmpty() ? -1 : 0);
    if (!numbers.isEmpty())
        form.setText(Target, numbers.first());
}

void LoadTargetList(Form &form, const QString &dir, QString *refusal, bool chinese)
{
    FillTargetList(form, MemoText(dir, refusal, chinese));
}

bool Accept(Form &form, Presenter &presenter, const QString &uiLanguage, const QString &dir, const QString &text)
{
    const bool chinese = uiLanguage == QLatin1String("CN");
    // The list is refilled before the save, so it shows the memo's numbers even when the write
    // then fails.
    FillTargetList(form, text);
    const QString path = NumberListFile::PathIn(dir);
    QString reason;
    WholeFile::Contents status;
    // The file is read here only for its refusal status, so a named pipe or an oversized file is
    // reported instead of written over.
    NumberListFile::ReadLines(path, nullptr, &status);
    if (status.refusal == WholeFile::Refusal::NotRegular || status.refusal == WholeFile::Refusal::TooLarge) {
        presenter.error(Text(CannotWrite, chinese).arg(path, NumberListFile::Refusal(status, chinese)));
        return false;
    }
    if (NumberListFile::Write(path, linesOf(text), &reason))
        return true;
    presenter.error(Text(CannotWrite, chinese).arg(path, reason));
    return false;
}

}
