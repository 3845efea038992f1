#pragma once
// dtuctl's command line: options first, then the command.
//   dtuctl --port PATH [--baud N] [--sms-modem] [--timeout S] [--factory] [--verbose] search|read
#include <QString>
#include <QStringList>

struct CliOptions {
    QString command;        // "search" or "read"
    QString port;           // device path bound to COM1
    int baudIndex = 9;      // entry of the port dialog's baud list (115200)
    bool smsModem = false;  // an SMS modem: search with ten 0xBB, read its own pages
    int timeoutMs = 10000;
    bool factory = false;   // show version texts whole, as the factory variant does
    bool verbose = false;   // status texts, boxes and frames on stderr
    bool help = false;
    bool version = false;
    QString error;          // set when the arguments are unusable
};

CliOptions ParseCli(const QStringList &arguments);
QString CliHelp();
