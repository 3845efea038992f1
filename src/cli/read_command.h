#pragma once
#include "cli/cli_options.h"

// dtuctl read: sends the read request once, waits for the answer up to the
// time-out and prints the fields of the DTU pages (the SMS-Modem pages with
// --sms-modem) as "Name=value" lines; returns the exit code.
int RunRead(const CliOptions &options);
