#pragma once
// The serial port dialog (TfrmPortSet) without its widgets: its named controls
// live in a Form of their own (ComboBox1 port, ComboBox2 baud rate, ComboBox3
// parity, ComboBox4 data bits, ComboBox5 begin bits, ComboBox6 stop bits,
// SpeedButton1 Open, SpeedButton2 Close, SpeedButton3 Exit), since the main
// window uses the same names for other controls. Open and Close report in the
// main window's status bar and stop a running search when they must.
#include "app/app_context.h"
#include <QObject>
#include <QSet>

class SearchOperation;
class SerialLink;

class PortSetLogic : public QObject {
    Q_OBJECT
public:
    PortSetLogic(AppContext &ctx, SerialLink &link, Form &dialog, QObject *parent = nullptr);

    // The create handler: the stored baud index outside 0..9 becomes 9, the lists
    // are filled, and the port is opened when ConfigPath is "Com".
    void create();
    // Fills the lists and selects the stored port and baud rate, NONE, 8 and 1.
    void fillLists();
    // Detects the ports again (when the dialog is shown) and binds COMn anew.
    void refreshPorts();
    // The device path behind COMn, "" when none.
    QString portPath(int port) const;

    // SpeedButton1: opens the selected port with the selected line settings.
    bool open();
    // SpeedButton2: closes ComPort.
    bool close();
    // ComboBox1 clicked: Open enabled unless the selected port is held open.
    void portListClicked();
    // Selects entry baudIndex of the baud-rate list (the search does this).
    void selectBaud(int baudIndex);

    void setSearch(SearchOperation *search) { search_ = search; }

    // The result of the last open attempt (PortOpen).
    bool portOpen() const { return portOpen_; }
    // The tool holds this port open (PortOpenTable).
    bool heldOpen(int port) const { return openTable_.contains(port); }

    Form &dialog() { return dialog_; }

signals:
    // A successful open closes the dialog.
    void closeDialog();

private:
    void stopSearch();
    void portLost(int port);

    AppContext &ctx_;
    SerialLink &link_;
    Form &dialog_;
    SearchOperation *search_ = nullptr;
    bool portOpen_ = false;
    QSet<int> openTable_;
    // Line codes of the last open; "1.5" stop bits keep the previous stop-bits code.
    int baudCode_ = 0;
    int parityCode_ = 0;
    int dataBitsCode_ = 0;
    int stopBitsCode_ = 0;
};
