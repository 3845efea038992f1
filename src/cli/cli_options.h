#pragma once
// dtuctl's command line: options first, then the command.
//   dtuctl --port PATH [--baud N] [--sms-modem] [--timeout S] [--factory] [--verbose] search
#include <QString>
#include <QStringList>

struct CliOptions {
    QString command;        // "search"
    QString port;           // device path bound to COM1
    int baudIndex = 9;      // entry of the port dialog's baud list (115200)
    bool smsModem = false;  // search for an SMS modem (ten 0xBB)
    int timeoutMs = 10000;
    bool factory = false;   // show version texts whole, as the factory variant does
    bool verbose = false;   // status texts, boxes and frames on stderr
    bool help = false;
    bool version = false;
    QString error;          // set when the arguments are unusable
};

CliOptions ParseCli(const QStringList &arguments);
QString CliHelp();
