#pragma once
// What the simulated device is: a DTU or an SMS modem, the version texts its
// search answer carries ("hardware,software") and the parameters it holds.
#include "parameter_store.h"
#include "reply_shaping.h"
#include <QString>

struct DeviceState {
    bool smsModem = false;
    QString hardware = QStringLiteral("DTU-SIM(HW1.0)");
    QString software = QStringLiteral("DTU-SIM(SW1.0)");
    ParameterStore parameters;
    // Answer every parameter write 7B 93 00 00 7C and keep the parameters (--refuse-writes).
    bool refuseWrites = false;
    // Confirm every parameter write but keep the parameters (--forget-writes).
    bool forgetWrites = false;
    // Configuration mode: frames on the serial line are requests. A restart or a
    // switch to work mode ends it; a search or a switch back starts it again.
    bool configurationMode = true;
    // An SMS modem answers every SMS frame with status 2, send failed (--sms-fail).
    bool failSms = false;
    // Replies whole, split by a pause, or cut (--split-replies, --cut-replies).
    ReplyShape replyShape;

    QString searchText() const { return hardware + QLatin1Char(',') + software; }
};
