#pragma once
// dtuctl's command line: options first, then the command.
//   dtuctl --port PATH [--baud N] [--sms-modem] [--timeout S] [--factory] [--verbose] search|read
//   dtuctl --port PATH ... restart | factory --password P | mode config|work
//   dtuctl --port PATH ... set Name=value [Name=value ...] [--page N]
//   dtuctl --port PATH ... save FILE | load FILE [--next-id] [--id ID]
//   set and load also take --dry-run and --verify
//   dtuctl --port PATH --sms-modem sms --to NUMBER | --to-file FILE [--type ascii|hex|ucs2] TEXT
#include <QString>
#include <QStringList>
#include <optional>

struct CliOptions {
    QString command;        // "search" or "read"
    QString port;           // device path bound to COM1
    // The network paths instead of --port: the relay server (HOST:PORT) with the
    // device's ID (--target) and the tool's own (--local-id), or the device's WiFi
    // access point (HOST:PORT).
    QString relayHost;
    quint16 relayPort = 0;
    QString targetId;
    QString localId = QStringLiteral("00000000000");
    QString wifiHost;
    quint16 wifiPort = 0;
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
    QString file;           // save, load: the parameter file
    bool dryRun = false;    // set, load --dry-run: print the changes and frames, write nothing
    bool verify = false;    // set, load --verify: read again after writing and compare
    bool nextId = false;    // load --next-id: print the device ID that follows the one written
    std::optional<QString> id; // load --id: the device ID to write instead of the file's
    // sms: the message (the words after the command, joined by blanks), one
    // number (--to) or the number list file (--to-file), the data type (--type).
    QString smsText;
    QString smsTo;
    QString smsToFile;
    QString smsType = QStringLiteral("ascii");
    QString error;          // set when the arguments are unusable
};

CliOptions ParseCli(const QStringList &arguments);
QString CliHelp();
