#pragma once
// The subcommands of tessaril-sim. Each takes the arguments after its own name and
// returns the process exit code.

#include <span>
#include <string_view>

namespace tessaril::sim {

enum Exit : int {
    kSuccess = 0,
    kUsage = 1,
    kFailure = 2,
};

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(std::span<char* const> args);
};

} // namespace tessaril::sim
