#pragma once
// The configuration-path dialog (TFormSettingType): serial port, internet (relay
// server) or WiFi. Its controls live in a Form of their own: RadioButton1..3,
// Edit1 server IP or domain, Edit2 server port, Edit3 WiFi IP, Edit4 WiFi port,
// Label1..4, SpeedButton3/4 the connect buttons. A changed path takes effect only
// through a restart, which the window performs when Ok() says so.
#include "app/app_context.h"

class NetworkSession;

class PathDialogLogic {
public:
    enum class OkResult {
        Refused,   // a field is empty: message shown, nothing saved
        Saved,     // saved; the path is unchanged and the dialog stays open
        Restart,   // saved and the restart message shown: start the tool again, close
    };

    // configDir: where Config.ini is; net: the links the connect buttons test (may be nullptr).
    PathDialogLogic(AppContext &ctx, Form &dialog, const QString &configDir, NetworkSession *net = nullptr)
        : ctx_(ctx), dialog_(dialog), configDir_(configDir), net_(net) {}

    // Captions (English for "EN"), key filters are the window's.
    void SetUp();
    // Opening: remembers ConfigPath, sets ConfigPathIndex from it, fills the edits
    // and selects the path's radio button.
    void Open();
    // n = 1 serial, 2 internet, 3 WiFi: the address fields of that path enabled.
    void EnablePathFields(int n);
    // A radio button (1..3) clicked.
    void RadioClicked(int n);
    // The path the radio buttons choose, 1..3.
    int chosenPath() const;
    // The connect buttons: test the address without saving.
    void ConnectInternet();
    void ConnectWiFi();
    OkResult Ok();

    QString rememberedPath() const { return remembered_; }
    // ConfigPathIndex as Open() set it: the radio button selected again shortly after show.
    int selectedOnOpen() const { return ctx_.session.ConfigPathIndex; }
    QString saveError() const { return saveError_; }

private:
    AppContext &ctx_;
    Form &dialog_;
    QString configDir_;
    NetworkSession *net_;
    QString remembered_;
    QString saveError_;
};
