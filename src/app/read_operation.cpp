/*
 * Builds the read-all request for the session's ConfigPath and sends it over the serial link or
 * through the network or WiFi send callback. Before sending, it sets FullReadAwaited, so the
 * dispatcher empties the parameter pages when the whole reply arrives.
 */
#include "app/read_operation.h"
#include "app/text/read_texts.h"
#include "links/serial_link.h"
#include "protocol/frames.h"

using namespace ReadTexts;

ReadOperation::ReadOperation(AppContext &ctx, SerialLink &serial) : ctx_(ctx), serial_(serial)
{
}

QByteArray ReadOperation::request() const
{
    const Session &s = ctx_.session;
    // "Network" and "WiFi" get an addressed frame carrying the session's target ID and area code;
    // any other path, "Com" included, gets the direct frame.
    if (s.ConfigPath == QLatin1String("Network") || s.ConfigPath == QLatin1String("WiFi")) {
        DeviceAddress address;
        address.targetId = s.TargetId.toLatin1();
        address.targetZone = s.TargetZone.toLatin1();
        address.zoneValid = s.TargetZoneValid;
        return BuildFrame(QStringLiteral("Network"), Cmd::ReadAllNetwork, 0, {}, address);
    }
    return BuildFrame(QStringLiteral("Com"), Cmd::ReadAllSerial, 0);
}

bool ReadOperation::start()
{
    Session &s = ctx_.session;
    s.CurrentOperation = QStringLiteral("Read");
    s.FullReadAwaited = true; // the pages are emptied when the whole reply is there

    const QByteArray frame = request();
    if (s.ConfigPath == QLatin1String("Network")) {
        ctx_.presenter.setStatus(2, Cn(ctx_, ReadingNetwork));
        // An unset callback counts as a failed send, and the reading text stays shown.
        return networkSend_ && networkSend_(frame);
    }
    if (s.ConfigPath == QLatin1String("WiFi")) {
        ctx_.presenter.setStatus(2, Cn(ctx_, ReadingWiFi));
        return wifiSend_ && wifiSend_(frame);
    }
    ctx_.presenter.setStatus(2, Cn(ctx_, ReadingSerial));
    return serial_.send(frame);
}
