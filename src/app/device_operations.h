#pragma once
// The operations on the device as a whole: restart (the "重启生效" buttons
// SpeedButton3, SpeedButton8, SpeedButton10, SpeedButton23 and the restart a
// confirmed write offers), SMS-modem restart (SpeedButton12), factory restore (menu
// entry N11) and the mode switch (the TForm_ChangeMode dialog of menu entry N14).
// Each sets CurrentOperation, shows its progress text and sends one request over
// the link its path names; the dispatcher shows the outcome. Nothing here waits,
// times out or retries.
//
//   DeviceOperations ops(ctx, serialLink);
//   ops.setNetworkSend(...);   // the relay link's "SendData", once it exists
//   ops.setWiFiSend(...);      // the WiFi link's send
//   connect(button3, clicked, &ops, &DeviceOperations::restart);
#include "app/app_context.h"
#include "app/text/serial_texts.h"
#include <QByteArray>
#include <QObject>
#include <functional>

class SerialLink;

class DeviceOperations : public QObject {
    Q_OBJECT
public:
    // Writes one request frame to a network link; true when it went out.
    using Send = std::function<bool(const QByteArray &frame)>;

    // The fixed password of the restart over the relay and of the factory restore.
    static constexpr const char *Password = "Vovivoro";

    DeviceOperations(AppContext &ctx, SerialLink &serial, QObject *parent = nullptr);

    void setNetworkSend(Send send) { networkSend_ = std::move(send); }
    void setWiFiSend(Send send) { wifiSend_ = std::move(send); }

    // The requests for the session's path and target: 7B 9A 00 00 7C or the
    // addressed 0x9A; 7B 95 00 00 7C or the addressed 0x82.
    QByteArray restartRequest() const;
    QByteArray factoryRequest() const;

public slots:
    // Restart: CurrentOperation "Restar" first; on "Network" the password box
    // (caption "Password") must get the password, else nothing more happens. True
    // when the request went out.
    bool restart();
    // SMS-modem restart: CurrentOperation "Restar", 7B 9A 00 00 7C over the serial
    // link whatever the path.
    bool restartSmsModem();
    // Factory restore: the password box (caption "password") first, on every path;
    // a wrong or cancelled password ends it without a sign. CurrentOperation keeps
    // its value unless that would send the confirmation to the SMS sending branch.
    bool restoreFactory();
    // Mode switch: CurrentOperation "Set", 7B 99 00 01 mode 7C over the serial link
    // whatever the path (mode 00 configuration, 01 work).
    bool switchMode(bool workMode);

private:
    bool passwordGiven(SerialTexts::Pair caption, SerialTexts::Pair prompt);
    bool sendByPath(const QByteArray &frame, SerialTexts::Pair serial, SerialTexts::Pair network,
                    SerialTexts::Pair wifi);
    bool sendSerial(const QByteArray &frame, SerialTexts::Pair status);

    AppContext &ctx_;
    SerialLink &serial_;
    Send networkSend_;
    Send wifiSend_;
};
