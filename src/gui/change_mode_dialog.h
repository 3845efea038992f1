#pragma once
// TForm_ChangeMode: the mode switch dialog of the menu entry N14. Its logic is
// ChangeModeLogic; the dialog binds its widgets to the logic's control names and
// takes the session's language each time it is shown.
#include "app/app_context.h"
#include "app/change_mode_logic.h"
#include "gui/widget_form.h"
#include <QDialog>

class DeviceOperations;

class TForm_ChangeMode : public QDialog {
    Q_OBJECT
public:
    TForm_ChangeMode(AppContext &ctx, DeviceOperations &operations, QWidget *parent = nullptr);

    ChangeModeLogic &logic() { return logic_; }
    WidgetForm &form() { return form_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    WidgetForm form_;
    ChangeModeLogic logic_;
};
