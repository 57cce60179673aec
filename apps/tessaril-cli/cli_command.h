#pragma once
// The commands of tessaril-cli. Each takes the arguments after its own name and
// returns the process exit code.

#include <span>
#include <string_view>

namespace tessaril::cli {

// Exit codes shared by every command.
enum Exit : int {
    kSuccess = 0,
    kUsage = 1,
    kDeviceError = 2,
    kInputError = 3,
};

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(std::span<char* const> args);
};

} // namespace tessaril::cli
