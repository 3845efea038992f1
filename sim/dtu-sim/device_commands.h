#pragma once
// The device's answers to the commands on the device as a whole:
//   7B 9A 00 00 7C restart: a DTU confirms with 7B 92 00 00 7C, as it confirms a
//                  write; an SMS modem with 7B 9B 00 00 7C (write and restart
//                  done). Either comes back in work mode.
//   7B 95 00 00 7C factory restore: the parameters become the factory set of the
//                  device's type; confirmed with 7B 92 00 00 7C.
//   7B 99 00 01 m 7C mode switch (m 00 configuration, 01 work): answered with
//                  7B 99 00 m 7C, the mode now run at the fourth byte.
// In work mode the device forwards its serial data instead of reading it as
// requests: it answers only the search, which holds it in configuration mode, and
// the mode switch.
#include "device_state.h"
#include "protocol/device_requests.h"
#include <QByteArray>
#include <QString>

struct DeviceCommandAnswer {
    bool handled = false;   // the request was one of these commands
    QByteArray reply;       // "" when the device stays silent
    QString note;           // what happened, for the trace
};

// Acts on a restart, factory restore or mode switch; other requests are not handled.
DeviceCommandAnswer AnswerDeviceCommand(DeviceState &state, const DeviceRequest &request);

// A direct frame the device ignores because it runs in work mode.
bool IgnoredInWorkMode(const DeviceState &state, const DeviceRequest &request);

// 7B code 00 00 7C: the confirmations 0x92 and 0x9B.
QByteArray BuildConfirmation(quint8 code);
// 7B 99 00 mode 7C.
QByteArray BuildModeReply(bool workMode);
