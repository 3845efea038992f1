#pragma once
// The communication setting window (TForm5): relay transport and ports, the
// server choice, connect and disconnect, the heartbeat and online-check timers, the
// communication test, the online check and the device's IO pins. Its controls live
// in a Form of their own (ComboBox1 protocol, ComboBox2 server, Edit2/Edit3 TCP/UDP
// port, CheckBox2 + Edit4 auto switch, SpinEdit1 + CheckBox1 heartbeat, SpinEdit2
// + CheckBox3 online check, ComboBox3/ComboBox6 outputs of pins 5/8, ComboBox4/
// ComboBox5 inputs of pins 6/10, Memo1 log, Shape1 + Edit1 the indicator).
#include "app/app_context.h"

class NetworkSession;

class CommWindowLogic {
public:
    CommWindowLogic(AppContext &ctx, Form &window, NetworkSession &net)
        : ctx_(ctx), window_(window), net_(net) {}

    // Items and the initial state: Connect and DisCon disabled, Shape1 black.
    void SetUp();
    // On show: the controls from the session.
    void Show();
    // ComboBox1 click: Connect only for "TCP".
    void ProtocolClicked();
    // CheckBox2 click: Label7, Edit4 and Label8 follow it.
    void AutoSwitchClicked();
    // Leaving Edit2 or Edit3 with text stores the port at once.
    void LeavePortEdit(const QString &name);
    // Connect: checks the server address and the port; false when refused.
    bool Connect();
    void DisCon();
    // The heartbeat tick once.
    void CommunicationTest();
    // "CheckOnLine?" to TargetId.
    void CheckOnline();
    // OK: the session takes the values, periods raised to 5 s, timers set.
    void Ok();
    void Clear();
    // IO set and read, "Network" (relay) and "WiFi" paths; false when nothing went out.
    bool IoSet();
    bool IoRead();

private:
    bool sendIo(const QByteArray &frame);

    AppContext &ctx_;
    Form &window_;
    NetworkSession &net_;
};
