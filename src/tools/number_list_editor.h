#pragma once
// The logic of the number list editor TForm_Number: its memo shows SimCode.txt as
// it stands; OK puts the non-blank lines into the target number list ComboBox_4
// (item 0 selected) and saves the memo to SimCode.txt.
#include <QString>

class Form;
class Presenter;

namespace NumberListEditor {

struct Captions {
    QString caption;   // window caption
    QString label;
    QString ok;
    QString cancel;
};
// English when the language is not "CN".
Captions EditorCaptions(const QString &uiLanguage);

// The memo's text on every show: the lines of SimCode.txt in dir ("" = the
// current directory), or "" when there is none. refusal (when given) says, in the
// language, why a file that is there was not read (a named pipe, a huge file).
QString MemoText(const QString &dir, QString *refusal = nullptr, bool chinese = false);

// The non-blank lines of text replace the items of ComboBox_4; item 0 is selected.
void FillTargetList(Form &form, const QString &text);

// At program start: the list ComboBox_4 from SimCode.txt; refusal as for MemoText.
void LoadTargetList(Form &form, const QString &dir, QString *refusal = nullptr, bool chinese = false);

// The warning for a SimCode.txt that was not read: its path and why.
QString NotReadText(const QString &dir, const QString &refusal, bool chinese);

// OK: fills the list and saves the memo to SimCode.txt. A file that cannot be
// written is reported in an error box and left as it was; false then (the editor
// stays open). A SimCode.txt that was refused (not a regular file, too large) is
// never written over.
bool Accept(Form &form, Presenter &presenter, const QString &uiLanguage, const QString &dir, const QString &text);

}
