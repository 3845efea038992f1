#pragma once
#include "cli/cli_options.h"

// dtuctl sms: sends the message through the SMS modem to --to, or to every number
// of --to-file in turn, as the SMS sending page does; prints one line per answer.
// Exit 0 all sent, 2 the modem reported a failure, 1 a number got no answer,
// 3 bad input (an empty or unreadable number list, a message too long), 4 link.
int RunSms(const CliOptions &options);
