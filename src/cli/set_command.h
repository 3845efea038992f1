#pragma once
#include "cli/cli_options.h"
#include <QStringList>
#include <functional>
#include <optional>

class CliSession;

// dtuctl set: reads the device, puts the Name=value arguments into the in-memory
// window and writes the pages that hold the names (or the page selector of --page);
// with --sms-modem the SMS-Modem pages through their three Set buttons. Returns the
// exit code.
int RunSet(const CliOptions &options);

// The page selectors (1 to 19, in ascending order) whose writes carry the named
// controls; a name no page write carries is added to *unwritten.
QList<int> PageSelectorsOf(const QStringList &names, QStringList *unwritten);

// The tabs whose fields set and load may change: the DTU pages, or the SMS-Modem
// parameter pages.
QStringList WritableTabs(bool smsModem);

struct WriteRun {
    bool dryRun = false;   // print the changes and the frames; send nothing but the read
    bool verify = false;   // read again after the last write and compare
    bool smsModem = false;
    int timeoutMs = 10000;
    static WriteRun Of(const CliOptions &options);
};

// What set and load share: reads the device, then calls fill, which puts its values
// into the window and names the Set buttons to write (nullopt: it printed why,
// exit 3). Every button's check runs and every frame is built before the first byte
// of a write goes out; any refusal sends nothing (exit 3). With dryRun it prints
// "Name: old -> new" for each field that would change and "Send: <hex>" for each
// frame, and sends nothing more. Otherwise it writes the frames one after the other,
// each after the device confirmed the one before; with verify it reads the device
// again and exits 2 naming the fields whose items differ from what was written.
int ReadThenWrite(CliSession &cli, const std::function<std::optional<QStringList>()> &fill, const WriteRun &run);
