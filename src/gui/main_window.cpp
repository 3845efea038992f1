/*
 * Builds and wires the application's main window. The tool bar, menus and parameter pages are
 * created from tables and bound by name in form_. A GuiPresenter over the status bar and log and
 * an AppContext come next. createLinks then builds the serial link, the operations that send over
 * it, the network session and SMS sending, all reporting to one ReplyDispatcher. Buttons and menu
 * entries are connected by control name to those objects; the ChangeMarker is suspended before
 * reads and rebased when parameters are read or some menu actions return true. The mode, options
 * and path dialogs are made on first use, and closing stops the dispatcher and saves the settings.
 */
#include "gui/main_window.h"
#include "app/main_window_setup.h"
#include "app/settings.h"
#include "app/window_furniture.h"
#include "gui/gui_presenter.h"
#include "gui/port_dialog.h"
#include "app/reply_dispatcher.h"
#include "app/device_operations.h"
#include "app/page_writes.h"
#include "app/parameter_file_commands.h"
#include "app/read_operation.h"
#include "gui/change_marker.h"
#include "gui/change_mode_dialog.h"
#include "gui/network_dialogs.h"
#include "gui/number_list_dialog.h"
#include "tools/number_list_editor.h"
#include "tools/sms_sending.h"
#include <QCoreApplication>
#include <QProgressBar>
#include "app/network_session.h"
#include "app/search_operation.h"
#include "links/serial_link.h"
#include "gui/page_builder.h"
#include "gui/tool_icons.h"
#include "gui/wheel_guard.h"
#include "gui/about_box.h"
#include "gui/after_first_paint.h"
#include "gui/view_menu.h"
#include <QCoreApplication>
#include <QProcess>
#include "pages/page_controls.h"
#include "pages/page_rules.h"
#include "app/text/field_hints.h"
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <cstdio>

TForm1::TForm1(Session &session, QWidget *parent) : QMainWindow(parent), session_(session)
{
    setObjectName(QStringLiteral("TForm1"));
    // The tool bar and menus come first because the ViewMenu and connectFurniture later find their
    // buttons and actions by object name, so those must already exist.
    buildToolbar();
    buildMenus();

    auto *split = new QSplitter(Qt::Horizontal, this);
    tabs_ = new QTabWidget(split);
    memo_ = new QPlainTextEdit(split);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    // A maximum block count of zero leaves the log unlimited, so QPlainTextEdit never drops old
    // lines.
    memo_->setMaximumBlockCount(0);
    split->addWidget(tabs_);
    split->addWidget(memo_);
    // With stretch factors 3 and 1, the tab pages take three quarters of any extra width and the
    // log one quarter.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    setCentralWidget(split);
    buildPages();

    // The presenter writes to the status bar and to memo_, so it can only be made here; the
    // context then holds references to the session, form_ and the presenter, which must outlive
    // it.
    presenter_ = std::make_unique<GuiPresenter>(this, statusBar(), memo_);
    ctx_ = std::make_unique<AppContext>(AppContext{session_, form_, *presenter_});
    setWindowTitle(CreateMainWindow(*ctx_));
    viewMenu_ = new ViewMenu(session_, *presenter_, this, findChild<QAction *>(QStringLiteral("N7")));
    connect(viewMenu_, &ViewMenu::restartRequested, this, &TForm1::restart);
    // createLinks must run before the marker's connection below and before connectFurniture, since
    // both use dispatcher_, search_, read_ and the other objects it makes.
    createLinks();
    marker_ = std::make_unique<ChangeMarker>(form_);
    // Each time the dispatcher reports parameters read, the marker takes the current page values
    // as its new base.
    connect(dispatcher_.get(), &ReplyDispatcher::parametersRead, marker_.get(), [this] { marker_->rebase(); });
    connectFurniture();
    // The path text takes over from the company text a second after start, and
    // follows the path dialog; nothing else changes it, so nothing polls.
    timer6_.setSingleShot(true);
    timer6_.setInterval(1000);
    connect(&timer6_, &QTimer::timeout, this, &TForm1::showPathText);
    timer6_.start();
    // Opening the stored port detects the system's serial ports: the window is on
    // screen first.
    AfterFirstPaint::run(*this, [this] {
        portDialog_->create();
        // The flag is set once create() has returned, whether or not the port actually opened.
        portOpened_ = true;
    });
    // Dialogs built later by onFirstUse did not exist yet and are guarded there instead.
    WheelGuard::guardAll(this); // the pages and the dialogs made so far
    resize(1100, 720);
}

// After the main window: the serial port dialog (its create handler, which opens
// the stored port on the serial path, runs after the first paint), then the search
// and the reply dispatcher.
void TForm1::createLinks()
{
    link_ = std::make_unique<SerialLink>(*presenter_);
    link_->setRxGapMs(133);
    portDialog_ = std::make_unique<TfrmPortSet>(*ctx_, *link_, this);
    // The search works through the port dialog's logic and the same serial link, and is handed
    // back to that logic and to the dispatcher below.
    search_ = std::make_unique<SearchOperation>(*ctx_, portDialog_->logic(), *link_);
    read_ = std::make_unique<ReadOperation>(*ctx_, *link_);
    writes_ = std::make_unique<PageWrites>(*ctx_, *link_);
    operations_ = std::make_unique<DeviceOperations>(*ctx_, *link_);
    dispatcher_ = std::make_unique<ReplyDispatcher>(*ctx_);
    dispatcher_->setPortDialog(&portDialog_->logic());
    // Restart requests that arrive in device replies reach the same DeviceOperations slots as the
    // restart buttons do.
    connect(dispatcher_.get(), &ReplyDispatcher::restartRequested, operations_.get(), &DeviceOperations::restart);
    connect(dispatcher_.get(), &ReplyDispatcher::smsModemRestartRequested, operations_.get(),
            &DeviceOperations::restartSmsModem);
    portDialog_->logic().setSearch(search_.get());
    dispatcher_->setSearch(search_.get());
    dispatcher_->listenTo(*link_);

    // The relay and WiFi links, their dialogs, and the send hooks of the operations.
    net_ = std::make_unique<NetworkSession>(*ctx_);
    commWindow_ = std::make_unique<TForm5>(*ctx_, *net_, this);
    net_->setCommForm(&commWindow_->form());
    dispatcher_->setCommForm(&commWindow_->form());
    dispatcher_->listenTo(*net_);
    // Every operation gets both send hooks before net_->start(), so the network session only
    // starts once all of them are in place.
    read_->setNetworkSend(net_->networkSender());
    read_->setWiFiSend(net_->wifiSender());
    writes_->setNetworkSend(net_->networkSender());
    writes_->setWiFiSend(net_->wifiSender());
    operations_->setNetworkSend(net_->networkSender());
    operations_->setWiFiSend(net_->wifiSender());
    net_->start();

    // SMS sending through a device in SMS-modem mode.
    sms_ = std::make_unique<SmsSending>(SmsSendingContext{form_, *presenter_, session_.ModemWorking,
                                                          session_.CurrentOperation, session_.ShowCodes,
                                                          session_.UiLanguage},
                                        *link_);
    dispatcher_->setSmsSending(sms_.get());
    // Only a UiLanguage of exactly "CN" selects the Chinese texts of the number-list messages.
    const bool chinese = session_.UiLanguage == QLatin1String("CN");
    QString refusal;
    // A non-empty refusal means the target list was not read; the reason text is then both logged
    // and shown as a warning.
    NumberListEditor::LoadTargetList(form_, session_.ConfigDir, &refusal, chinese);
    if (!refusal.isEmpty()) {
        const QString text = NumberListEditor::NotReadText(session_.ConfigDir, refusal, chinese);
        presenter_->log(text);
        presenter_->warning(text);
    }
    // The bar is only updated if the form holds a progress bar by that name; each signal sets the
    // maximum before the value, so the new position is not judged against an older maximum.
    if (auto *bar = qobject_cast<QProgressBar *>(form_.widget(QStringLiteral("ProgressBar1"))))
        connect(sms_.get(), &SmsSending::progressChanged, bar, [bar](int position, int maximum) {
            bar->setMaximum(maximum);
            bar->setValue(position);
        });
    connect(search_.get(), &SearchOperation::searchingChanged, this, [this](bool searching) {
        auto *b = qobject_cast<QAbstractButton *>(form_.widget(QStringLiteral("SpeedButton2")));
        // The search button shows the SearchStop icon while a search runs and its own icon
        // otherwise.
        b->setIcon(ToolIcon(searching ? QStringLiteral("SearchStop") : QStringLiteral("SpeedButton2")));
    });
}

// Left to the compiler, members would be destroyed in reverse declaration order, ending
// dispatcher_ only after the search, SMS sending, windows and port dialog it refers to;
// presenter_, ctx_ and marker_ are still destroyed implicitly, after all of these.
TForm1::~TForm1()
{
    // The dispatcher points at the search, SMS sending, port dialog and windows; the
    // operations and dialogs refer to the links: end them in that order.
    dispatcher_.reset();
    search_.reset();
    sms_.reset();
    pathDialog_.reset();
    net_.reset();
    optionsDialog_.reset();
    commWindow_.reset();
    read_.reset();
    writes_.reset();
    modeDialog_.reset();
    operations_.reset();
    portDialog_.reset();
    link_.reset();
}

void TForm1::showPathText()
{
    // Status panel 0 gets the path text computed from the session's current settings.
    presenter_->setStatus(0, PathStatusText(session_));
}

void TForm1::pathButtonClicked()
{
    // On the serial path ("Com") the path button opens the port dialog; any other path opens the
    // options dialog.
    if (session_.ConfigPath == QLatin1String("Com"))
        openPortDialog();
    else
        optionsDialog().open();
}

void TForm1::openPortDialog()
{
    portDialog_->open(); // window-modal; the event loop goes on
}

// The mode, options and path dialogs are built on first use.
template <class Dialog, class Make>
Dialog &TForm1::onFirstUse(std::unique_ptr<Dialog> &dialog, Make make)
{
    // The factory runs only on the first call; every later call returns the same dialog object.
    if (!dialog) {
        dialog = make();
        // The constructor's WheelGuard pass ran before this dialog existed, so it is guarded here,
        // once.
        WheelGuard::guardAll(dialog.get());
    }
    return *dialog;
}

TForm_ChangeMode &TForm1::modeDialog()
{
    return onFirstUse(modeDialog_, [this] { return std::make_unique<TForm_ChangeMode>(*ctx_, *operations_, this); });
}

TForm_options &TForm1::optionsDialog()
{
    return onFirstUse(optionsDialog_, [this] { return std::make_unique<TForm_options>(*ctx_, this); });
}

TFormSettingType &TForm1::pathDialog()
{
    return onFirstUse(pathDialog_, [this] {
        auto dialog = std::make_unique<TFormSettingType>(*ctx_, net_.get(), session_.ConfigDir, this);
        // finished fires on both accept and reject, so the status text is refreshed however the
        // path dialog closes.
        connect(dialog.get(), &QDialog::finished, this, [this] { showPathText(); });
        return dialog;
    });
}

void TForm1::buildToolbar()
{
    toolbar_ = addToolBar(QStringLiteral("Panel1"));
    toolbar_->setObjectName(QStringLiteral("Panel1"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Rows are handled in table order: a Radio row looks up its group by the parent name, so its
    // Group row must come earlier in WindowFurniture.
    for (const FurnitureRow &r : WindowFurniture()) {
        const QString name = QLatin1String(r.name);
        if (r.kind == FurnitureRow::ToolButton) {
            auto *b = new QToolButton(toolbar_);
            b->setIcon(ToolIcon(name));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setMinimumWidth(72);
            form_.bind(name, b);
            // The action that addWidget returns is bound too, because a widget on a tool bar is
            // shown or hidden through that action rather than directly.
            form_.bindToolbarAction(name, toolbar_->addWidget(b));
        } else if (r.kind == FurnitureRow::Group) {
            // Inside a holder, so that hiding the group does not disable its radio
            // buttons the way a hidden tool bar action would.
            auto *holder = new QWidget(toolbar_);
            auto *holderLayout = new QHBoxLayout(holder);
            holderLayout->setContentsMargins(0, 0, 0, 0);
            auto *g = new QGroupBox(holder);
            g->setLayout(new QHBoxLayout);
            holderLayout->addWidget(g);
            toolbar_->addWidget(holder);
            form_.bind(name, g);
        } else if (r.kind == FurnitureRow::Radio) {
            auto *g = qobject_cast<QGroupBox *>(form_.widget(QLatin1String(r.parent)));
            auto *rb = new QRadioButton(g);
            g->layout()->addWidget(rb);
            form_.bind(name, rb);
        }
    }
}

void TForm1::buildMenus()
{
    QHash<QString, QMenu *> menus;
    // As with the tool bar, a MenuEntry row finds its menu in the local hash by parent name, so
    // its Menu row must come first; menus and entries start with empty text.
    for (const FurnitureRow &r : WindowFurniture()) {
        const QString name = QLatin1String(r.name);
        if (r.kind == FurnitureRow::Menu) {
            QMenu *m = menuBar()->addMenu(QString());
            menus.insert(name, m);
            form_.bindAction(name, m->menuAction());
        } else if (r.kind == FurnitureRow::MenuEntry) {
            QAction *a = menus.value(QLatin1String(r.parent))->addAction(QString());
            form_.bindAction(name, a);
        }
    }
}

void TForm1::buildPages()
{
    const bool english = UseEnglishTexts(session_.UiLanguage);
    for (const PageTable &p : ParameterPages()) {
        // Each page sits in a resizable scroll area named after its tab, which is the name sheet()
        // searches for.
        auto *scroll = new QScrollArea;
        scroll->setObjectName(p.tab);
        scroll->setWidgetResizable(true);
        auto *page = new QWidget;
        page->setObjectName(p.tab + QStringLiteral("Page"));
        BuildPage(p, page, form_, english);
        scroll->setWidget(page);
        tabs_->addTab(scroll, QString());
    }
    form_.bindTabs(tabs_, QLatin1String(PageControlName));
}

QWidget *TForm1::sheet(const QString &name) const
{
    // Linear search over the tabs by the scroll area's object name; it returns the page inside the
    // scroll area, or nullptr when no tab has that name.
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->widget(i)->objectName() == name)
            return static_cast<QScrollArea *>(tabs_->widget(i))->widget();
    return nullptr;
}

void TForm1::connectFurniture()
{
    auto button = [this](const char *name) { return qobject_cast<QAbstractButton *>(form_.widget(QLatin1String(name))); };
    auto action = [this](const char *name) { return findChild<QAction *>(QLatin1String(name)); };
    connect(button("SpeedButton13"), &QAbstractButton::clicked, this, [this] { presenter_->clearLog(); });
    // The exit button and the N4 menu entry both go through close(), so closeEvent saves the
    // settings either way.
    connect(button("SpeedButton1"), &QAbstractButton::clicked, this, &QWidget::close);
    connect(action("N4"), &QAction::triggered, this, &QWidget::close);
    connect(button("SpeedButton24"), &QAbstractButton::clicked, this, &TForm1::pathButtonClicked);
    connect(action("N2"), &QAction::triggered, this, &TForm1::openPortDialog);
    connect(button("SpeedButton2"), &QAbstractButton::clicked, this, [this] { search_->toggle(); });
    connect(action("N6"), &QAction::triggered, this, [this] { search_->toggle(); });
    // A read empties the pages first: that is no change of the user's.
    const auto read = [this] {
        marker_->suspend();
        read_->start();
    };
    connect(button("SpeedButton9"), &QAbstractButton::clicked, this, read);
    connect(action("N12"), &QAction::triggered, this, read);
    // These three buttons get Enter events, which eventFilter turns into hover texts.
    for (const char *hover : {"SpeedButton2", "SpeedButton24", "SpeedButton1"})
        button(hover)->installEventFilter(this);
    connect(action("N8"), &QAction::triggered, this, &TForm1::showAbout);
    connect(action("N9"), &QAction::triggered, this, &TForm1::showAbout);
    // The two radio buttons choose between the device types by passing false or true to
    // SelectDeviceType.
    connect(button("RadioButton1"), &QAbstractButton::clicked, this, [this] { SelectDeviceType(*ctx_, false); });
    connect(button("RadioButton2"), &QAbstractButton::clicked, this, [this] { SelectDeviceType(*ctx_, true); });
    connectPageRules();
    connectDeviceButtons();
    // Each control named in the hint table that exists in the form gets its tool tip in the UI
    // language and this window as event filter, which calls ShowFieldHint when it takes focus.
    for (const FieldHintRow &h : FieldHints())
        if (QWidget *w = form_.widget(QLatin1String(h.control))) {
            w->installEventFilter(this);
            w->setToolTip(FieldHint(QLatin1String(h.control), session_.UiLanguage));
        }
}

// Every Set, group-read and restart button of the pages, the ID arrows, and the
// device menu entries.
void TForm1::connectDeviceButtons()
{
    for (const QString &name : PageWrites::ButtonNames())
        if (auto *b = qobject_cast<QAbstractButton *>(form_.widget(name)))
            connect(b, &QAbstractButton::clicked, this, [this, name] {
                // A group read refills fields from the device just as a full read does, so the
                // marker is suspended before the click is passed on.
                if (PageWrites::Row(name)->kind == PageWriteRow::GroupRead)
                    marker_->suspend();
                writes_->click(name);
            });
    // The ID arrows are the Up and Down tool buttons inside SpinButton1, found by their object
    // names.
    if (QWidget *spin = form_.widget(QStringLiteral("SpinButton1"))) {
        connect(spin->findChild<QToolButton *>(QStringLiteral("Up")), &QToolButton::clicked, this,
                [this] { writes_->stepIdUp(); });
        connect(spin->findChild<QToolButton *>(QStringLiteral("Down")), &QToolButton::clicked, this,
                [this] { writes_->stepIdDown(); });
    }
    // Each of these four buttons that exists triggers the same device restart.
    for (const char *restart : {"SpeedButton3", "SpeedButton8", "SpeedButton10", "SpeedButton23"})
        if (auto *b = qobject_cast<QAbstractButton *>(form_.widget(QLatin1String(restart))))
            connect(b, &QAbstractButton::clicked, operations_.get(), &DeviceOperations::restart);
    if (auto *b = qobject_cast<QAbstractButton *>(form_.widget(QStringLiteral("SpeedButton12"))))
        connect(b, &QAbstractButton::clicked, operations_.get(), &DeviceOperations::restartSmsModem);
    connect(findChild<QAction *>(QStringLiteral("N11")), &QAction::triggered, operations_.get(),
            &DeviceOperations::restoreFactory);
    // The mode dialog is built on the first trigger of N14 and reused afterwards.
    connect(findChild<QAction *>(QStringLiteral("N14")), &QAction::triggered, this, [this] { modeDialog().show(); });
    auto pageButton = [this](const char *name) { return qobject_cast<QAbstractButton *>(form_.widget(QLatin1String(name))); };
    if (auto *b = pageButton("SpeedButton_14"))
        connect(b, &QAbstractButton::clicked, sms_.get(), [this] { sms_->SendClicked(); });
    if (auto *b = pageButton("SpeedButton_11"))
        connect(b, &QAbstractButton::clicked, sms_.get(), [this] { sms_->StopClicked(); });
    if (auto *b = pageButton("SpeedButton_8"))
        connect(b, &QAbstractButton::clicked, this, [this] {
            // A fresh number-list editor is made on the stack for each click; exec blocks until it
            // closes, and it is destroyed on return.
            TForm_Number editor(*ctx_, this);
            editor.exec();
        });
    connect(findChild<QAction *>(QStringLiteral("N16")), &QAction::triggered, this, [this] { commWindow_->show(); });
    connect(findChild<QAction *>(QStringLiteral("N17")), &QAction::triggered, this, [this] { optionsDialog().open(); });
    connect(findChild<QAction *>(QStringLiteral("N26")), &QAction::triggered, this, [this] { pathDialog().open(); });
    connect(findChild<QAction *>(QStringLiteral("N22")), &QAction::triggered, this, [this] { N22Click(*ctx_); });
    connect(findChild<QAction *>(QStringLiteral("N23")), &QAction::triggered, this, [this] {
        // The marker is rebased only when the handler returns true; a false result leaves the
        // change marks as they were.
        if (N23Click(*ctx_))
            marker_->rebase();
    });
    connect(findChild<QAction *>(QStringLiteral("N19")), &QAction::triggered, this, [this] { N19Click(*ctx_); });
    connect(findChild<QAction *>(QStringLiteral("N20")), &QAction::triggered, this, [this] {
        if (N20Click(*ctx_))
            marker_->rebase();
    });
}

// The enabling rules run on the user's clicks, not on values set by reads or files.
void TForm1::connectPageRules()
{
    auto combo = [this](const char *name) { return qobject_cast<QComboBox *>(form_.widget(QLatin1String(name))); };
    auto check = [this](const char *name) { return qobject_cast<QAbstractButton *>(form_.widget(QLatin1String(name))); };
    auto edit = [this](const char *name) { return qobject_cast<QLineEdit *>(form_.widget(QLatin1String(name))); };
    if (auto *c = combo("ComboBox6"))
        connect(c, QOverload<int>::of(&QComboBox::activated), this, [this] { ComboBox6Click(form_); });
    if (auto *c = combo("ComboBox7"))
        connect(c, QOverload<int>::of(&QComboBox::activated), this, [this] { ComboBox7Click(form_); });
    if (auto *b = check("CheckBox4"))
        connect(b, &QAbstractButton::clicked, this, [this] { CheckBox4Click(form_); });
    if (auto *b = check("CheckBox5"))
        connect(b, &QAbstractButton::clicked, this, [this] { CheckBox5Click(form_); });
    if (auto *b = check("CheckBox7"))
        connect(b, &QAbstractButton::clicked, this, [this] { CheckBox7Click(form_); });
    // editingFinished fires on Return or when the edit loses focus, not when code sets the text.
    if (auto *e = edit("Edit53"))
        connect(e, &QLineEdit::editingFinished, this, [this] { Edit53Exit(form_); });
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // The focus coming back with the window (another window, a closed dialog or
        // menu) is no move between fields: the log keeps what it holds.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ShowFieldHint(*ctx_, watched->objectName());
    }
    if (event->type() == QEvent::Enter) {
        const QString name = watched->objectName();
        // Hovering the search or path button refreshes the search hint; hovering the exit button
        // sets its text in the current language.
        if (name == QLatin1String("SpeedButton2") || name == QLatin1String("SpeedButton24"))
            search_->updateHint();
        else if (name == QLatin1String("SpeedButton1"))
            form_.setText(name, session_.en(QStringLiteral("退出"), QStringLiteral("Exit")));
    }
    // The base class result is returned, so this filter never consumes the event and the control
    // still receives it.
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showAbout()
{
    // The box deletes itself when closed and open() returns at once, so no pointer to it is kept
    // here.
    auto *about = new AboutBox(session_, this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
}

// Closes first, so that the settings are saved before the new process reads them.
void TForm1::restart()
{
    close();
    // The new process gets the current arguments without the program name and starts in the
    // configuration directory.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1),
                            session_.ConfigDir);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first show runs the startup steps; any later show event returns here.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    session_.ModemWorking = true;
    // On the serial path the power-cycling instruction for the DTU is shown after the first paint,
    // so the window is visible behind it.
    if (session_.ConfigPath == QLatin1String("Com"))
        AfterFirstPaint::run(*this, [this] { // over the window, not in its way
            presenter_->information(session_.en(
                QStringLiteral("请先关闭DTU电源，在本软件自动进入搜索状态后再打开DTU电源,\n即会搜索到DTU，进入参数配置状态！"),
                QStringLiteral("Please  Power off DTU first,when searching in this software then Power on the DTU.")));
        });
}

void TForm1::closeFromSignal()
{
    // The flag makes closeEvent report a save failure only on stderr, with no message box to wait
    // on.
    closingFromSignal_ = true;
    close();
    // Ends every event loop, the nested one of an open question too, so a pending
    // box or a streaming device cannot keep the program alive.
    QCoreApplication::exit(0);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // The dispatcher is stopped before anything else, ahead of the settings save.
    dispatcher_->stop();
    QString error;
    if (!SaveSettings(session_.ConfigDir, session_, &error)) {
        // A save error always goes to stderr; the message box appears only when the close did not
        // come from a signal.
        std::fprintf(stderr, "%s\n", qPrintable(error));
        if (!closingFromSignal_)
            QMessageBox::critical(this, windowTitle(), error);
    }
    // The event is accepted even when saving failed, so the window always closes.
    event->accept();
}
