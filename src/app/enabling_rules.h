#pragma once
// The events that enable toolbar, menu and page buttons, one row each. Nothing an
// event enables is disabled again (the work-mode type buttons during a search are
// the search's own business).
#include "platform/form.h"

enum class EnablingEvent {
    SearchAnsweredByDtu,
    SearchAnsweredBySmsModem,
    ParametersReadOverSerial,   // a DTU's 0x91
    ParametersReadOverNetwork,  // an addressed 0x81
    ParametersReadFromSmsModem, // an SMS modem's 0x91
    WriteConfirmed,             // 0x92 or 0xA0, any path
    WriteConfirmedBySmsModem,
};

// The controls an event enables, in the order of its row.
QStringList ControlsEnabledBy(EnablingEvent event);

// Enables every control of the event's row.
void EnableFor(Form &form, EnablingEvent event);
