#pragma once
// dtuctl's command line: options first, then the command.
//   dtuctl --port PATH [--baud N] [--sms-modem] [--timeout S] [--factory] [--verbose] search|read
//   dtuctl --port PATH ... restart | factory --password P | mode config|work
//   dtuctl --port PATH ... set Name=value [Name=value ...] [--page N]
#include <QString>
#include <QStringList>
#include <optional>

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
    QStringList assignments; // set: the "Name=value" arguments after the command
    int pageSelector = 0;   // set --page: the page selector to write; 0 = the pages holding the names
    std::optional<QString> password; // --password, for factory
    QString mode;           // mode: "config" or "work"
    QString error;          // set when the arguments are unusable
};

CliOptions ParseCli(const QStringList &arguments);
QString CliHelp();
