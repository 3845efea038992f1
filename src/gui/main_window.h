#pragma once
// TForm1: the main window. Its furniture is built from the window table, its
// controls are reached by name through the WidgetForm, and what it shows of the
// logic goes through the GuiPresenter.
#include "app/app_context.h"
#include "gui/widget_form.h"
#include <QMainWindow>
#include <QTimer>
#include <memory>

class DeviceOperations;
class SmsSending;
class NetworkSession;
class TForm5;
class TFormSettingType;
class TForm_options;
class GuiPresenter;
class PageWrites;
class TForm_ChangeMode;
class ReadOperation;
class ChangeMarker;
class ReplyDispatcher;
class SearchOperation;
class SerialLink;
class TfrmPortSet;
class ViewMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(Session &session, QWidget *parent = nullptr);
    ~TForm1() override;

    AppContext &context() { return *ctx_; }
    WidgetForm &form() { return form_; }
    // The empty page of a tab sheet ("TabSheet1" ...), for the page builders.
    QWidget *sheet(const QString &name) const;

    // Closes as a desktop logout does: no questions, the settings still saved.
    void closeFromSignal();

    SerialLink &serialLink() { return *link_; }
    SearchOperation &search() { return *search_; }
    ReadOperation &readOperation() { return *read_; }
    PageWrites &pageWrites() { return *writes_; }
    DeviceOperations &deviceOperations() { return *operations_; }
    NetworkSession &network() { return *net_; }
    SmsSending &smsSending() { return *sms_; }
    ReplyDispatcher &dispatcher() { return *dispatcher_; }
    TfrmPortSet &portDialog() { return *portDialog_; }
    ViewMenu &viewMenu() { return *viewMenu_; }
    ChangeMarker &changeMarker() { return *marker_; }
    // Whether the stored port was opened (or tried): after the first paint.
    bool portOpened() const { return portOpened_; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolbar();
    void buildMenus();
    void buildPages();
    void connectFurniture();
    void connectPageRules();
    void connectDeviceButtons();
    void showAbout();
    void restart();
    void createLinks();
    void pathButtonClicked();
    void openPortDialog();
    void showPathText();
    template <class Dialog, class Make>
    Dialog &onFirstUse(std::unique_ptr<Dialog> &dialog, Make make);
    TForm_ChangeMode &modeDialog();
    TForm_options &optionsDialog();
    TFormSettingType &pathDialog();

    Session &session_;
    WidgetForm form_;
    std::unique_ptr<GuiPresenter> presenter_;
    std::unique_ptr<AppContext> ctx_;
    std::unique_ptr<SerialLink> link_;
    std::unique_ptr<ReplyDispatcher> dispatcher_;
    std::unique_ptr<TfrmPortSet> portDialog_;
    std::unique_ptr<SearchOperation> search_;
    std::unique_ptr<ReadOperation> read_;
    std::unique_ptr<PageWrites> writes_;
    std::unique_ptr<DeviceOperations> operations_;
    std::unique_ptr<TForm_ChangeMode> modeDialog_;
    std::unique_ptr<NetworkSession> net_;
    std::unique_ptr<SmsSending> sms_;
    std::unique_ptr<TForm5> commWindow_;
    std::unique_ptr<TForm_options> optionsDialog_;
    std::unique_ptr<TFormSettingType> pathDialog_;
    std::unique_ptr<ChangeMarker> marker_;
    QToolBar *toolbar_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    QPlainTextEdit *memo_ = nullptr;
    ViewMenu *viewMenu_ = nullptr;
    QTimer timer6_; // puts the path text in status panel 0 a second after start
    bool shownOnce_ = false;
    bool portOpened_ = false;
    bool closingFromSignal_ = false;
};
