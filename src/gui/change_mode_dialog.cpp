/*
 * Builds the mode-switch dialog's widgets, binds them to ChangeModeLogic's control names and
 * forwards the two button clicks to the logic; the logic's closeDialog signal rejects the dialog.
 * The logic fills the controls in create, which runs at construction and again on every show, each
 * time followed by taking its caption as the window title.
 */
#include "gui/change_mode_dialog.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm_ChangeMode::TForm_ChangeMode(AppContext &ctx, DeviceOperations &operations, QWidget *parent)
    : QDialog(parent), logic_(ctx, operations, form_)
{
    auto *label = new QLabel(this);
    auto *modes = new QComboBox(this); // a drop-down list: no typing
    modes->setMinimumContentsLength(12);
    modes->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label->setBuddy(modes);
    auto *convert = new QPushButton(this);
    auto *cancel = new QPushButton(this);
    // Convert does not become the default button when it takes focus, so Enter does not press it.
    convert->setAutoDefault(false);
    form_.bind(QStringLiteral("Label1"), label);
    form_.bind(QStringLiteral("ComboBox1"), modes);
    form_.bind(QStringLiteral("Button1"), convert);
    form_.bind(QStringLiteral("Button2"), cancel);

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(modes, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(convert);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(convert, &QPushButton::clicked, &logic_, [this] { logic_.convert(); });
    connect(cancel, &QPushButton::clicked, &logic_, [this] { logic_.cancel(); });
    connect(&logic_, &ChangeModeLogic::closeDialog, this, &QDialog::reject);
    logic_.create();
    setWindowTitle(logic_.caption());
}

void TForm_ChangeMode::showEvent(QShowEvent *event)
{
    // Running create again at each show lets the texts follow a language changed since the dialog
    // was built.
    logic_.create();
    setWindowTitle(logic_.caption());
    QDialog::showEvent(event);
}
