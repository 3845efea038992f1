#pragma once
// TForm_Number: the number list editor that SpeedButton_8 opens modally. Its memo
// Memo1 shows SimCode.txt on every show; OK (SpeedButton1) fills the target list
// ComboBox_4 of the main window and saves the memo, Cancel (SpeedButton2) closes
// without change. The logic is NumberListEditor.
#include "app/app_context.h"
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm_Number : public QDialog {
    Q_OBJECT
public:
    // form: the main window's controls; the file lives in ctx.session.ConfigDir.
    explicit TForm_Number(AppContext &ctx, QWidget *parent = nullptr);

    QPlainTextEdit *memo() const { return memo_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyLanguage();
    void okClicked();

    AppContext &ctx_;
    QLabel *label_;
    QPlainTextEdit *memo_;
    QPushButton *ok_;
    QPushButton *cancel_;
};
