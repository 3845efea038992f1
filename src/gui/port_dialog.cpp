/*
 * Builds the serial port dialog on top of PortSetLogic. Six labelled drop-down lists and three
 * buttons are bound into the dialog's own WidgetForm under the names the logic reads, and clicks
 * are forwarded to the logic. The logic ends the dialog through its closeDialog signal. On each
 * show, the ports are detected again, their device paths are written into the port list, the logic
 * re-reads the selection, and the texts switch to the interface language. Construction uses the
 * Chinese texts; applyLanguage replaces them when the dialog is shown.
 */
#include "gui/port_dialog.h"
#include "app/text/serial_texts.h"
#include "links/serial_link.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace SerialTexts;

namespace {
// A control name with its label texts. The order in Lists is both the grid's row order and the
// index into labels_.
struct ListRow {
    const char *name;
    Pair label;
};
// The dialog's lists, top to bottom.
const ListRow Lists[] = {
    {"ComboBox1", PortLabel},     {"ComboBox2", BaudLabel},      {"ComboBox3", ParityLabel},
    {"ComboBox4", DataBitsLabel}, {"ComboBox5", BeginBitsLabel}, {"ComboBox6", StopBitsLabel},
};
} // namespace

TfrmPortSet::TfrmPortSet(AppContext &ctx, SerialLink &link, QWidget *parent)
    : QDialog(parent), ctx_(ctx), logic_(ctx, link, form_)
{
    setWindowTitle(QString::fromUtf8(DialogCaption.cn));
    auto *grid = new QGridLayout;
    int row = 0;
    for (const ListRow &r : Lists) {
        auto *label = new QLabel(QString::fromUtf8(r.label.cn), this);
        auto *combo = new QComboBox(this); // drop-down lists: no typing
        combo->setMinimumContentsLength(12);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        label->setBuddy(combo);
        form_.bind(QLatin1String(r.name), combo);
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row, 1);
        labels_.append(label);
        ++row;
    }
    // Taken back from the form by name, so the first entry of Lists must stay a combo box bound as
    // ComboBox1.
    ports_ = qobject_cast<QComboBox *>(form_.widget(QStringLiteral("ComboBox1")));

    openButton_ = new QPushButton(QString::fromUtf8(OpenButton.cn), this);
    closeButton_ = new QPushButton(QString::fromUtf8(CloseButton.cn), this);
    exitButton_ = new QPushButton(QString::fromUtf8(ExitButton.cn), this);
    form_.bind(QStringLiteral("SpeedButton1"), openButton_);
    form_.bind(QStringLiteral("SpeedButton2"), closeButton_);
    form_.bind(QStringLiteral("SpeedButton3"), exitButton_);
    // With autoDefault off, Enter does not press Open or Close.
    openButton_->setAutoDefault(false);
    closeButton_->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(openButton_);
    buttons->addWidget(closeButton_);
    buttons->addWidget(exitButton_);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Using logic_ as the context object ties each connection's lifetime to the logic.
    connect(openButton_, &QPushButton::clicked, &logic_, [this] { logic_.open(); });
    connect(closeButton_, &QPushButton::clicked, &logic_, [this] { logic_.close(); });
    connect(exitButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(ports_, &QComboBox::activated, &logic_, [this] { logic_.portListClicked(); });
    // Accepting only while visible means a closeDialog emitted while the dialog is hidden leaves
    // its result alone.
    connect(&logic_, &PortSetLogic::closeDialog, this, [this] {
        if (isVisible())
            accept();
    });
}

void TfrmPortSet::create()
{
    // The logic fills the lists first, and the device paths are then written over the item texts
    // it set.
    logic_.create();
    showPortPaths();
}

void TfrmPortSet::showEvent(QShowEvent *event)
{
    // Ports are detected before paths are shown, since item i is read against the refreshed list;
    // the logic then re-reads the selection.
    logic_.refreshPorts();
    showPortPaths();
    logic_.portListClicked();
    applyLanguage();
    QDialog::showEvent(event);
}

// "COM3   /dev/serial/by-id/usb-..." for every bound number; the Form keeps "COMn".
void TfrmPortSet::showPortPaths()
{
    // Item i stands for port number i + 1. With i at 2 the item reads COM3 followed by three
    // spaces and its path, and the tooltip holds the path; with no path it reads just COM3.
    for (int i = 0; i < ports_->count(); ++i) {
        const QString path = logic_.portPath(i + 1);
        const QString name = QStringLiteral("COM%1").arg(i + 1);
        ports_->setItemText(i, path.isEmpty() ? name : name + QStringLiteral("   ") + path);
        ports_->setItemData(i, path, Qt::ToolTipRole);
    }
}

void TfrmPortSet::applyLanguage()
{
    // Only EN selects English; any other setting keeps the Chinese texts.
    const bool english = ctx_.session.UiLanguage == QLatin1String("EN");
    auto pick = [english](Pair p) { return english ? QString::fromUtf8(p.en) : QString::fromUtf8(p.cn); };
    setWindowTitle(pick(DialogCaption));
    // labels_ was filled in the same order as Lists, so index i in one matches index i in the
    // other.
    for (int i = 0; i < labels_.size(); ++i)
        labels_.at(i)->setText(pick(Lists[i].label));
    openButton_->setText(pick(OpenButton));
    closeButton_->setText(pick(CloseButton));
    exitButton_->setText(pick(ExitButton));
    if (english)
        setFont(QFont(QStringLiteral("Arial"), font().pointSize()));
}
