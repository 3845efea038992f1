#pragma once
// Read all parameters (SpeedButton9 "读取参数" and the menu entry N12): empties the
// DTU pages, sends the read request over the link ConfigPath selects and shows the
// progress text. The reply's handling (0x91 or 0x81) belongs to the dispatcher;
// nothing here waits, times out or retries, and no password is asked.
//
//   ReadOperation read(ctx, serialLink);
//   read.setNetworkSend(...);   // the relay link's "SendData", once it exists
//   read.setWiFiSend(...);      // the WiFi link's send
//   connect(button, clicked, [&] { read.start(); });
#include "app/app_context.h"
#include <QByteArray>
#include <functional>

class SerialLink;

class ReadOperation {
public:
    // Writes one request frame to a network link; true when it went out.
    using Send = std::function<bool(const QByteArray &frame)>;

    ReadOperation(AppContext &ctx, SerialLink &serial);

    void setNetworkSend(Send send) { networkSend_ = std::move(send); }
    void setWiFiSend(Send send) { wifiSend_ = std::move(send); }

    // CurrentOperation "Read", the DTU pages emptied, the request 7B 94 00 00 7C on
    // "Com" or the addressed request with code 0x80 on "Network" and "WiFi", and the
    // path's progress text in status panel 2. True when the request went out; a failed
    // serial write has shown its message and leaves the progress text standing.
    bool start();

    // The request start() sends for the session's path and target.
    QByteArray request() const;

private:
    AppContext &ctx_;
    SerialLink &serial_;
    Send networkSend_;
    Send wifiSend_;
};
