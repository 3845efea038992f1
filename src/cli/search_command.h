#pragma once
#include "cli/cli_options.h"

// dtuctl search: runs the tool's search until the answer or the time-out and
// prints "Hardware: ..." and "Software: ..."; returns the exit code.
int RunSearch(const CliOptions &options);
