#pragma once
// What the simulated device is: a DTU or an SMS modem, and the version texts its
// search answer carries ("hardware,software").
#include <QString>

struct DeviceState {
    bool smsModem = false;
    QString hardware = QStringLiteral("DTU-SIM(HW1.0)");
    QString software = QStringLiteral("DTU-SIM(SW1.0)");

    QString searchText() const { return hardware + QLatin1Char(',') + software; }
};
