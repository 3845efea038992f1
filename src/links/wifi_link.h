#pragma once
// The WiFi link (ClientSocket2): a direct TCP connection to the device's own access
// point. Frames go out without any relay header; everything received is device
// data. No reconnect after an error; the next send opens the link again.
#include "links/tcp_link.h"

class WiFiLink : public TcpLink {
    Q_OBJECT
public:
    using TcpLink::TcpLink;

    // mode "ASC": the frame's bytes as they are; any other mode takes the frame as
    // hex text first.
    bool WiFiSend(const QByteArray &frame, const QString &mode = QStringLiteral("ASC"));
};
