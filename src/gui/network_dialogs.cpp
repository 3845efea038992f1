/*
 * Builds three dialogs in code: the path dialog, the options dialog and the modeless comm window.
 * Each binds every control by name in its own WidgetForm and hands the behaviour to a logic object
 * built over that form. The constructors therefore only lay out widgets and connect their signals
 * to logic methods. Every constructor ends with logic_.SetUp() and takes its title from the form's
 * text. On each show, the path and options dialogs run SetUp and set the title again before their
 * open step, while the comm window only runs Show. The helpers in the anonymous namespace create a
 * widget and bind it in one step.
 */
#include "gui/network_dialogs.h"
#include "app/network_session.h"
#include "gui/input_guard.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Creates a W under parent, which owns it, and binds it in the form under name so the logic can
// reach it by that name.
template <typename W>
W *named(WidgetForm &form, const char *name, QWidget *parent)
{
    auto *w = new W(parent);
    form.bind(QLatin1String(name), w);
    return w;
}

QLineEdit *digitsEdit(WidgetForm &form, const char *name, QWidget *parent)
{
    auto *e = named<QLineEdit>(form, name, parent);
    // The input guard limits what can be typed to digits.
    InputGuard::install(e, KeyFilter::Digits);
    return e;
}

// A round lamp: its text is its colour ("#00ff00"), shown as the fill.
QLineEdit *lamp(WidgetForm &form, const char *name, QWidget *parent)
{
    // The lamp is read-only and never takes focus, so it only shows what the logic writes into it.
    auto *l = named<QLineEdit>(form, name, parent);
    l->setReadOnly(true);
    l->setFocusPolicy(Qt::NoFocus);
    l->setFixedSize(20, 20);
    QObject::connect(l, &QLineEdit::textChanged, l, [l](const QString &colour) {
        // Each text change becomes both fill and text colour, so the colour string itself stays
        // invisible; a 10-pixel radius on the 20×20 box makes it round.
        l->setStyleSheet(QStringLiteral("QLineEdit{background:%1;color:%1;border:1px solid gray;border-radius:10px;}").arg(colour));
    });
    return l;
}
} // namespace

// ---- TFormSettingType ------------------------------------------------------

TFormSettingType::TFormSettingType(AppContext &ctx, NetworkSession *net, const QString &configDir, QWidget *parent)
    : QDialog(parent), logic_(ctx, form_, configDir, net)
{
    setModal(true);
    auto *grid = new QGridLayout;
    // Radio n goes to grid row 0, 1 or 4: radio 2 heads rows 2–3 (Edit1, Edit2) and radio 3 heads
    // rows 5–6 (Edit3, Edit4). Each radio spans three columns and reports its number 1–3 to
    // RadioClicked.
    for (int n = 1; n <= 3; ++n) {
        auto *radio = named<QRadioButton>(form_, QStringLiteral("RadioButton%1").arg(n).toLatin1().constData(), this);
        grid->addWidget(radio, n == 1 ? 0 : n == 2 ? 1 : 4, 0, 1, 3);
        connect(radio, &QRadioButton::clicked, this, [this, n] { logic_.RadioClicked(n); });
    }
    auto *edit1 = named<QLineEdit>(form_, "Edit1", this); // a domain name is allowed
    auto *edit2 = digitsEdit(form_, "Edit2", this);
    auto *edit3 = named<QLineEdit>(form_, "Edit3", this);
    // Edit3 accepts only digits and dots, so an address can be typed there but a domain name
    // cannot.
    edit3->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edit3));
    auto *edit4 = digitsEdit(form_, "Edit4", this);
    auto *connect1 = named<QPushButton>(form_, "SpeedButton3", this);
    auto *connect2 = named<QPushButton>(form_, "SpeedButton4", this);
    grid->addWidget(named<QLabel>(form_, "Label1", this), 2, 0);
    grid->addWidget(edit1, 2, 1);
    grid->addWidget(named<QLabel>(form_, "Label2", this), 3, 0);
    grid->addWidget(edit2, 3, 1);
    grid->addWidget(connect1, 3, 2);
    grid->addWidget(named<QLabel>(form_, "Label3", this), 5, 0);
    grid->addWidget(edit3, 5, 1);
    grid->addWidget(named<QLabel>(form_, "Label4", this), 6, 0);
    grid->addWidget(edit4, 6, 1);
    grid->addWidget(connect2, 6, 2);
    auto *okButton = named<QPushButton>(form_, "SpeedButton1", this);
    auto *cancel = named<QPushButton>(form_, "SpeedButton2", this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(connect1, &QPushButton::clicked, this, [this] { logic_.ConnectInternet(); });
    connect(connect2, &QPushButton::clicked, this, [this] { logic_.ConnectWiFi(); });
    connect(okButton, &QPushButton::clicked, this, &TFormSettingType::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    timer1_.setSingleShot(true);
    timer1_.setInterval(100);
    // 100 ms after each show, the selection given by selectedOnOpen() is applied again through
    // RadioClicked, once the dialog is on screen.
    connect(&timer1_, &QTimer::timeout, this, [this] { logic_.RadioClicked(logic_.selectedOnOpen()); });
    logic_.SetUp();
    setWindowTitle(form_.text(QStringLiteral("FormSettingType")));
}

void TFormSettingType::showEvent(QShowEvent *event)
{
    // SetUp and the title run on every show as well as in the constructor; Open runs before the
    // timer starts, and the timer then reapplies the selection.
    logic_.SetUp();
    setWindowTitle(form_.text(QStringLiteral("FormSettingType")));
    logic_.Open();
    timer1_.start();
    QDialog::showEvent(event);
}

void TFormSettingType::ok()
{
    // Any result other than Restart ends the handler here without accepting the dialog.
    if (logic_.Ok() != PathDialogLogic::OkResult::Restart)
        return;
    // On a restart, a new process is started with the same arguments before this dialog accepts
    // and the main window closes.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    emit restarting();
    accept();
    // Closing the owner's top-level window runs its closeEvent, which saves the settings.
    if (QWidget *owner = parentWidget())
        owner->window()->close();
}

// ---- TForm_options -----------------------------------------------------------

TForm_options::TForm_options(AppContext &ctx, QWidget *parent)
    : QDialog(parent), logic_(ctx, form_)
{
    setModal(true);
    auto *target = named<QGroupBox>(form_, "GroupBox1", this);
    auto *targetGrid = new QGridLayout(target);
    targetGrid->addWidget(named<QLabel>(form_, "Label5", target), 0, 0);
    targetGrid->addWidget(digitsEdit(form_, "Edit5", target), 0, 1);
    targetGrid->addWidget(named<QLabel>(form_, "Label8", target), 1, 0);
    targetGrid->addWidget(digitsEdit(form_, "Edit8", target), 1, 1);
    targetGrid->addWidget(named<QCheckBox>(form_, "CheckBox4", target), 2, 1);
    auto *local = named<QGroupBox>(form_, "GroupBox2", this);
    auto *localGrid = new QGridLayout(local);
    localGrid->addWidget(named<QLabel>(form_, "Label6", local), 0, 0);
    localGrid->addWidget(digitsEdit(form_, "Edit6", local), 0, 1);
    localGrid->addWidget(named<QLabel>(form_, "Label7", local), 1, 0);
    localGrid->addWidget(digitsEdit(form_, "Edit7", local), 1, 1);
    auto *okButton = named<QPushButton>(form_, "SpeedButton1", this);
    auto *cancel = named<QPushButton>(form_, "SpeedButton2", this);
    // Clicking OK or Cancel does not take the focus, so it never triggers the
    // length check of the edit being left: Cancel checks nothing, and OK checks in
    // its own order (Edit5, Edit6, Edit7, Edit8).
    okButton->setFocusPolicy(Qt::NoFocus);
    cancel->setFocusPolicy(Qt::NoFocus);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(target);
    layout->addWidget(local);
    layout->addLayout(buttons);

    // Each of the four edits runs LeaveEdit when editing finishes. checking_ blocks a nested call
    // while a check is running, and nothing runs while the dialog is hidden.
    for (const char *name : {"Edit5", "Edit6", "Edit7", "Edit8"}) {
        auto *edit = static_cast<QLineEdit *>(form_.widget(QLatin1String(name)));
        connect(edit, &QLineEdit::editingFinished, this, [this, name] {
            if (checking_ || !isVisible())
                return;
            checking_ = true;
            logic_.LeaveEdit(QLatin1String(name));
            checking_ = false;
        });
    }
    connect(okButton, &QPushButton::clicked, this, [this] {
        // checking_ stays set during Ok, so focus changes it causes start no LeaveEdit; the dialog
        // accepts only when Ok returns true.
        checking_ = true;
        const bool ok = logic_.Ok();
        checking_ = false;
        if (ok)
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    logic_.SetUp();
    setWindowTitle(form_.text(QStringLiteral("Form_options")));
}

TForm_options::~TForm_options()
{
    // With checking_ set and the dialog hidden first, any editingFinished raised as the edits lose
    // focus during destruction returns without a check.
    checking_ = true;
    hide();
}

void TForm_options::showEvent(QShowEvent *event)
{
    logic_.SetUp();
    setWindowTitle(form_.text(QStringLiteral("Form_options")));
    // Each show runs SetUp, refreshes the title and then the logic's Show step, all before the
    // base showEvent.
    logic_.Show();
    QDialog::showEvent(event);
}

// ---- TForm5 --------------------------------------------------------------------

TForm5::TForm5(AppContext &ctx, NetworkSession &net, QWidget *parent)
    : QDialog(parent), logic_(ctx, form_, net)
{
    // The comm window is modeless, so the main window stays usable while it is open.
    setModal(false);
    auto *server = named<QGroupBox>(form_, "GroupBox1", this);
    auto *sg = new QGridLayout(server);
    sg->addWidget(named<QLabel>(form_, "Label1", server), 0, 0);
    auto *servers = named<QComboBox>(form_, "ComboBox2", server);
    sg->addWidget(servers, 0, 1);
    sg->addWidget(named<QLabel>(form_, "Label2", server), 1, 0);
    auto *protocol = named<QComboBox>(form_, "ComboBox1", server);
    sg->addWidget(protocol, 1, 1);
    sg->addWidget(named<QLabel>(form_, "Label3", server), 2, 0);
    auto *tcpPort = digitsEdit(form_, "Edit2", server);
    sg->addWidget(tcpPort, 2, 1);
    sg->addWidget(named<QLabel>(form_, "Label4", server), 3, 0);
    auto *udpPort = digitsEdit(form_, "Edit3", server);
    sg->addWidget(udpPort, 3, 1);
    auto *autoSwitch = named<QCheckBox>(form_, "CheckBox2", server);
    sg->addWidget(autoSwitch, 4, 0);
    auto *times = new QHBoxLayout;
    times->addWidget(named<QLabel>(form_, "Label7", server));
    times->addWidget(digitsEdit(form_, "Edit4", server));
    times->addWidget(named<QLabel>(form_, "Label8", server));
    sg->addLayout(times, 4, 1);
    auto *connectButton = named<QPushButton>(form_, "SpeedButton2", server);
    auto *disconnectButton = named<QPushButton>(form_, "SpeedButton5", server);
    sg->addWidget(connectButton, 5, 0);
    sg->addWidget(disconnectButton, 5, 1);

    auto *test = named<QGroupBox>(form_, "GroupBox2", this);
    auto *tg = new QGridLayout(test);
    tg->addWidget(named<QLabel>(form_, "Label5", test), 0, 0);
    // Both spin boxes accept 1 to 3000 with an " S" suffix; they are made here and placed in the
    // grid afterwards, looked up by name.
    for (const char *spin : {"SpinEdit1", "SpinEdit2"}) {
        auto *s = named<QSpinBox>(form_, spin, test);
        s->setRange(1, 3000);
        s->setSuffix(QStringLiteral(" S"));
    }
    tg->addWidget(form_.widget(QStringLiteral("SpinEdit1")), 0, 1);
    tg->addWidget(named<QCheckBox>(form_, "CheckBox1", test), 0, 2);
    tg->addWidget(lamp(form_, "Shape1", test), 1, 0);
    auto *time = named<QLineEdit>(form_, "Edit1", test);
    time->setReadOnly(true);
    tg->addWidget(time, 1, 1);
    auto *commTest = named<QPushButton>(form_, "SpeedButton1", test);
    tg->addWidget(commTest, 1, 2);
    tg->addWidget(named<QLabel>(form_, "Label6", test), 2, 0);
    tg->addWidget(form_.widget(QStringLiteral("SpinEdit2")), 2, 1);
    tg->addWidget(named<QCheckBox>(form_, "CheckBox3", test), 2, 2);
    auto *online = named<QPushButton>(form_, "SpeedButton6", test);
    tg->addWidget(online, 3, 2);

    auto *io = named<QGroupBox>(form_, "GroupBox3", this);
    auto *ig = new QGridLayout(io);
    // Label/combo pairs of the I/O group: pair i goes to row i/2, with the label in column (i%2)*2
    // and the combo beside it; for example, i=3 gives row 1, columns 2 and 3.
    const char *pins[][2] = {{"Label9", "ComboBox3"}, {"Label10", "ComboBox6"}, {"Label11", "ComboBox4"}, {"Label12", "ComboBox5"}};
    for (int i = 0; i < 4; ++i) {
        ig->addWidget(named<QLabel>(form_, pins[i][0], io), i / 2, (i % 2) * 2);
        ig->addWidget(named<QComboBox>(form_, pins[i][1], io), i / 2, (i % 2) * 2 + 1);
    }
    auto *ioSet = named<QPushButton>(form_, "SpeedButton8", io);
    auto *ioRead = named<QPushButton>(form_, "SpeedButton9", io);
    // Set and Read sit in row 2, under the two combo columns.
    ig->addWidget(ioSet, 2, 1);
    ig->addWidget(ioRead, 2, 3);

    auto *memo = named<QPlainTextEdit>(form_, "Memo1", this);
    memo->setReadOnly(true);
    auto *okButton = named<QPushButton>(form_, "SpeedButton3", this);
    auto *cancel = named<QPushButton>(form_, "SpeedButton4", this);
    auto *clear = named<QPushButton>(form_, "SpeedButton7", this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(clear);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancel);
    auto *left = new QVBoxLayout;
    left->addWidget(server);
    left->addWidget(test);
    left->addWidget(io);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    // Stretch 1 gives the log all the extra width beside the left column.
    top->addWidget(memo, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(protocol, QOverload<int>::of(&QComboBox::activated), this, [this] { logic_.ProtocolClicked(); });
    connect(autoSwitch, &QCheckBox::clicked, this, [this] { logic_.AutoSwitchClicked(); });
    connect(tcpPort, &QLineEdit::editingFinished, this, [this] { logic_.LeavePortEdit(QStringLiteral("Edit2")); });
    connect(udpPort, &QLineEdit::editingFinished, this, [this] { logic_.LeavePortEdit(QStringLiteral("Edit3")); });
    connect(connectButton, &QPushButton::clicked, this, [this] { logic_.Connect(); });
    connect(disconnectButton, &QPushButton::clicked, this, [this] { logic_.DisCon(); });
    connect(commTest, &QPushButton::clicked, this, [this] { logic_.CommunicationTest(); });
    connect(online, &QPushButton::clicked, this, [this] { logic_.CheckOnline(); });
    connect(ioSet, &QPushButton::clicked, this, [this] { logic_.IoSet(); });
    connect(ioRead, &QPushButton::clicked, this, [this] { logic_.IoRead(); });
    // OK runs Ok and accepts without looking at any result.
    connect(okButton, &QPushButton::clicked, this, [this] { logic_.Ok(); accept(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(clear, &QPushButton::clicked, this, [this] { logic_.Clear(); });
    logic_.SetUp();
    setWindowTitle(form_.text(QStringLiteral("Form5")));
}

TForm5::~TForm5()
{
    hide();
}

void TForm5::showEvent(QShowEvent *event)
{
    // Unlike the other two dialogs, only Show runs on each show; SetUp ran once, in the
    // constructor.
    logic_.Show();
    setWindowTitle(form_.text(QStringLiteral("Form5")));
    QDialog::showEvent(event);
}
