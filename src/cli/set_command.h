#pragma once
#include "cli/cli_options.h"
#include <QStringList>
#include <functional>
#include <optional>

class CliSession;

// dtuctl set: reads the device, puts the Name=value arguments into the in-memory
// window, runs each page's checks and writes the pages that hold the names (or the
// page selector of --page), one after the other, each after the answer to the one
// before; returns the exit code.
int RunSet(const CliOptions &options);

// The page selectors (1 to 19, in ascending order) whose writes carry the named
// controls; a name no page write carries is added to *unwritten.
QList<int> PageSelectorsOf(const QStringList &names, QStringList *unwritten);

// What set and load share: reads the device, then calls fill, which puts its values
// into the window and names the page selectors to write (nullopt: it printed why,
// exit 3); then writes them one after the other, each after the device confirmed the
// one before; returns the exit code.
int ReadThenWritePages(CliSession &cli, const std::function<std::optional<QList<int>>()> &fill,
                       int timeoutMs);
