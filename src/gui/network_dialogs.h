#pragma once
// The dialogs of the network paths. Their logic lives in the core (PathDialogLogic,
// OptionsLogic, CommWindowLogic); each dialog binds its widgets to the logic's
// control names in a WidgetForm of its own.
//   TFormSettingType  configuration path (menu N26), modal; restarts the tool when
//                     the path changes
//   TForm_options     remote options (menu N17, path button), modal
//   TForm5            communication setting and IO (menu N16), not modal; its
//                     form() is what NetworkSession::setCommForm and
//                     ReplyDispatcher::setCommForm take
#include "app/comm_window_logic.h"
#include "app/options_logic.h"
#include "app/path_dialog_logic.h"
#include "gui/widget_form.h"
#include <QDialog>
#include <QTimer>

class NetworkSession;

class TFormSettingType : public QDialog {
    Q_OBJECT
public:
    TFormSettingType(AppContext &ctx, NetworkSession *net, const QString &configDir, QWidget *parent = nullptr);
    PathDialogLogic &logic() { return logic_; }
    WidgetForm &form() { return form_; }

signals:
    // A new instance was started; the window that owns this dialog closes next.
    void restarting();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ok();

    WidgetForm form_;
    PathDialogLogic logic_;
    QTimer timer1_;
};

class TForm_options : public QDialog {
    Q_OBJECT
public:
    TForm_options(AppContext &ctx, QWidget *parent = nullptr);
    // Hides while the logic still exists: hiding moves the focus out of an edit.
    ~TForm_options() override;
    OptionsLogic &logic() { return logic_; }
    WidgetForm &form() { return form_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    WidgetForm form_;
    OptionsLogic logic_;
    bool checking_ = false;
};

class TForm5 : public QDialog {
    Q_OBJECT
public:
    TForm5(AppContext &ctx, NetworkSession &net, QWidget *parent = nullptr);
    ~TForm5() override;
    CommWindowLogic &logic() { return logic_; }
    WidgetForm &form() { return form_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    WidgetForm form_;
    CommWindowLogic logic_;
};
