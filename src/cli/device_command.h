#pragma once
#include "cli/cli_options.h"

// dtuctl restart, factory and mode: sends the request once and waits for the
// device's answer up to the time-out; returns the exit code.
//   restart   0x92 (an SMS modem: 0x9B) done, 0x93 refused
//   factory   --password must be the tool's password (else invalid input); 0x92
//             done, 0x93 refused
//   mode      0x99 naming the mode asked for done, naming the other mode refused
int RunDeviceCommand(const CliOptions &options);
