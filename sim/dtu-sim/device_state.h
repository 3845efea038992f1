#pragma once
// What the simulated device is: a DTU or an SMS modem, the version texts its
// search answer carries ("hardware,software") and the parameters it holds.
#include "parameter_store.h"
#include <QString>

struct DeviceState {
    bool smsModem = false;
    QString hardware = QStringLiteral("DTU-SIM(HW1.0)");
    QString software = QStringLiteral("DTU-SIM(SW1.0)");
    ParameterStore parameters;

    QString searchText() const { return hardware + QLatin1Char(',') + software; }
};
