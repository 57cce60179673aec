#pragma once
// The subcommands of tessaril-sim. Each takes the arguments after its own name and
// returns the process exit code.

#include "../common/command_table.h"

namespace tessaril::sim {

// Exit codes shared by every subcommand.
enum Exit : int {
    kSuccess = 0,
    kUsage = 1,
    kCannotServe = 2, // the simulated device could not be opened (address, port, terminal)
    kInputError = 3,  // a description file could not be used
};

using Command = apps::Command;

} // namespace tessaril::sim
