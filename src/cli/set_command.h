#pragma once
#include "cli/cli_options.h"
#include <QStringList>

// dtuctl set: reads the device, puts the Name=value arguments into the in-memory
// window, runs each page's checks and writes the pages that hold the names (or the
// page selector of --page), one after the other, each after the answer to the one
// before; returns the exit code.
int RunSet(const CliOptions &options);

// The page selectors (1 to 19, in ascending order) whose writes carry the named
// controls; a name no page write carries is added to *unwritten.
QList<int> PageSelectorsOf(const QStringList &names, QStringList *unwritten);
