/*
 * Builds a modal editor with a label, a plain-text memo and OK and Cancel buttons, and leaves all
 * content work to NumberListEditor. Each show applies the interface language again and reloads the
 * memo from the config directory, warning when the editor reports a refusal. OK passes the memo
 * text to NumberListEditor::Accept and closes only when that succeeds; Cancel rejects without
 * calling the editor.
 */
#include "gui/number_list_dialog.h"
#include "tools/number_list_editor.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_Number::TForm_Number(AppContext &ctx, QWidget *parent)
    : QDialog(parent), ctx_(ctx), label_(new QLabel(this)), memo_(new QPlainTextEdit(this)),
      ok_(new QPushButton(this)), cancel_(new QPushButton(this))
{
    setObjectName(QStringLiteral("TForm_Number"));
    memo_->setObjectName(QStringLiteral("Memo1"));
    ok_->setObjectName(QStringLiteral("SpeedButton1"));
    cancel_->setObjectName(QStringLiteral("SpeedButton2"));
    // Without wrapping, each line of the memo shows as one row, however long.
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(memo_);
    layout->addLayout(buttons);
    resize(260, 360);

    connect(ok_, &QPushButton::clicked, this, &TForm_Number::okClicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    applyLanguage();
}

void TForm_Number::applyLanguage()
{
    const NumberListEditor::Captions c = NumberListEditor::EditorCaptions(ctx_.session.UiLanguage);
    setWindowTitle(c.caption);
    label_->setText(c.label);
    ok_->setText(c.ok);
    cancel_->setText(c.cancel);
    // Any language other than CN switches to Arial at the dialog's current point size; CN keeps
    // the inherited font.
    if (ctx_.session.UiLanguage != QLatin1String("CN")) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(this->font().pointSize());
        setFont(font);
    }
}

void TForm_Number::showEvent(QShowEvent *event)
{
    applyLanguage();
    const bool chinese = ctx_.session.UiLanguage == QLatin1String("CN");
    QString refusal;
    // The memo is set from MemoText before refusal is checked, so a warning appears over a memo
    // that already holds whatever text was returned.
    memo_->setPlainText(NumberListEditor::MemoText(ctx_.session.ConfigDir, &refusal, chinese));
    if (!refusal.isEmpty())
        ctx_.presenter.warning(NumberListEditor::NotReadText(ctx_.session.ConfigDir, refusal, chinese));
    QDialog::showEvent(event);
}

void TForm_Number::okClicked()
{
    // A false return leaves the dialog open with the memo as typed.
    if (NumberListEditor::Accept(ctx_.form, ctx_.presenter, ctx_.session.UiLanguage, ctx_.session.ConfigDir,
                                 memo_->toPlainText()))
        accept();
}
