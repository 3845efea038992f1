#include "app/device_operations.h"
#include "app/text/device_texts.h"
#include "links/serial_link.h"
#include "protocol/frames.h"

using namespace DeviceTexts;

namespace {
bool onPath(const Session &s, const char *path) { return s.ConfigPath == QLatin1String(path); }

DeviceAddress targetOf(const Session &s)
{
    DeviceAddress address;
    address.targetId = s.TargetId.toLatin1();
    address.targetZone = s.TargetZone.toLatin1();
    address.zoneValid = s.TargetZoneValid;
    return address;
}

// The operations whose replies the dispatcher reads as configuration replies.
bool configuring(const QString &op)
{
    return op == QLatin1String("Search") || op == QLatin1String("Read") || op == QLatin1String("Set")
        || op == QLatin1String("Restar");
}
} // namespace

DeviceOperations::DeviceOperations(AppContext &ctx, SerialLink &serial, QObject *parent)
    : QObject(parent), ctx_(ctx), serial_(serial)
{
}

QByteArray DeviceOperations::restartRequest() const
{
    const Session &s = ctx_.session;
    if (onPath(s, "Network") || onPath(s, "WiFi"))
        return BuildFrame(QStringLiteral("Network"), Cmd::Restart, 0, {}, targetOf(s));
    return BuildFrame(QStringLiteral("Com"), Cmd::Restart, 0);
}

QByteArray DeviceOperations::factoryRequest() const
{
    const Session &s = ctx_.session;
    if (onPath(s, "Network") || onPath(s, "WiFi"))
        return BuildFrame(QStringLiteral("Network"), Cmd::FactoryNetwork, 0, {}, targetOf(s));
    return BuildFrame(QStringLiteral("Com"), Cmd::FactorySerial, 0);
}

bool DeviceOperations::restart()
{
    ctx_.session.CurrentOperation = QStringLiteral("Restar");
    ctx_.session.PageWriteAwaited = false; // the confirmation of a restart steps no batch ID
    if (onPath(ctx_.session, "Network") && !passwordGiven(RestartPasswordCaption, RestartPasswordPrompt))
        return false;
    return sendByPath(restartRequest(), RestartingSerial, RestartingNetwork, RestartingWiFi);
}

bool DeviceOperations::restartSmsModem()
{
    ctx_.session.CurrentOperation = QStringLiteral("Restar");
    ctx_.session.PageWriteAwaited = false;
    return sendSerial(BuildFrame(QStringLiteral("Com"), Cmd::Restart, 0), RestartingSmsModem);
}

bool DeviceOperations::restoreFactory()
{
    if (!passwordGiven(FactoryPasswordCaption, FactoryPasswordPrompt))
        return false;
    ctx_.session.PageWriteAwaited = false; // its confirmation steps no batch ID
    // The device confirms as it confirms a write, and the dispatcher reports that by
    // the operation in progress. Before any operation, or after an SMS, the answer
    // would be read as an SMS sending reply and lost; it is taken as a write then.
    if (!configuring(ctx_.session.CurrentOperation))
        ctx_.session.CurrentOperation = QStringLiteral("Set");
    return sendByPath(factoryRequest(), RestoringSerial, RestoringNetwork, RestoringWiFi);
}

bool DeviceOperations::switchMode(bool workMode)
{
    ctx_.session.CurrentOperation = QStringLiteral("Set");
    ctx_.session.PageWriteAwaited = false;
    return sendSerial(BuildModeSwitchFrame(workMode), ChangingMode);
}

// A wrong or cancelled password ends the operation without a frame, a status text
// or a message.
bool DeviceOperations::passwordGiven(SerialTexts::Pair caption, SerialTexts::Pair prompt)
{
    const std::optional<QString> typed = ctx_.presenter.askPassword(Cn(ctx_, prompt), Cn(ctx_, caption));
    return typed && *typed == QLatin1String(Password);
}

bool DeviceOperations::sendByPath(const QByteArray &frame, SerialTexts::Pair serial, SerialTexts::Pair network,
                                  SerialTexts::Pair wifi)
{
    if (onPath(ctx_.session, "Network")) {
        ctx_.presenter.setStatus(2, Cn(ctx_, network));
        return networkSend_ && networkSend_(frame);
    }
    if (onPath(ctx_.session, "WiFi")) {
        ctx_.presenter.setStatus(2, Cn(ctx_, wifi));
        return wifiSend_ && wifiSend_(frame);
    }
    return sendSerial(frame, serial);
}

// A failed write has shown the serial library's message; the progress text stays.
bool DeviceOperations::sendSerial(const QByteArray &frame, SerialTexts::Pair status)
{
    ctx_.presenter.setStatus(2, Cn(ctx_, status));
    return serial_.send(frame);
}
