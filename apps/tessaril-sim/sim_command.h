#pragma once
// The subcommands of tessaril-sim. Each takes the arguments after its own name and
// returns the process exit code.

#include <span>
#include <string_view>

namespace tessaril::sim {

// Exit codes shared by every subcommand.
enum Exit : int {
    kSuccess = 0,
    kUsage = 1,
    kCannotServe = 2, // the simulated device could not be opened (address, port, terminal)
    kInputError = 3,  // a description file could not be used
};

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(std::span<char* const> args);
};

} // namespace tessaril::sim
