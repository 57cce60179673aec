#pragma once
// The commands of tessaril-cli. Each takes the arguments after its own name and
// returns the process exit code.

#include "../common/command_table.h"

namespace tessaril::cli {

// Exit codes shared by every command.
enum Exit : int {
    kSuccess = 0,
    kUsage = 1,
    kDeviceError = 2,
    kInputError = 3,
};

using Command = apps::Command;

} // namespace tessaril::cli
