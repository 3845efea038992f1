#pragma once
// TfrmPortSet: the serial port dialog. Its logic is PortSetLogic; the dialog binds
// its widgets to the logic's control names, shows each port's device path beside
// its name and detects the ports again every time it is shown.
#include "app/app_context.h"
#include "app/port_set_logic.h"
#include "gui/widget_form.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class SerialLink;

class TfrmPortSet : public QDialog {
    Q_OBJECT
public:
    TfrmPortSet(AppContext &ctx, SerialLink &link, QWidget *parent = nullptr);

    PortSetLogic &logic() { return logic_; }
    // The create handler: fills the lists and opens the stored port on the serial path.
    void create();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showPortPaths();
    void applyLanguage();

    AppContext &ctx_;
    WidgetForm form_;
    PortSetLogic logic_;
    QComboBox *ports_ = nullptr;
    QList<QLabel *> labels_;
    QPushButton *openButton_ = nullptr;
    QPushButton *closeButton_ = nullptr;
    QPushButton *exitButton_ = nullptr;
};
