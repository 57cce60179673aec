// tessaril-cli: headless use of the configurator's core.

#include "cli_command.h"

#include <iostream>

namespace tessaril::cli {

int run_help(std::span<char* const> args);
int run_check(std::span<char* const> args);

namespace {

// One row per command; each command lives in command_<name>.cpp.
constexpr Command kCommands[] = {
    {"help", "help", run_help},
    {"check", "check PROJECT_DIR", run_check},
};

} // namespace

int run_help(std::span<char* const>)
{
    std::cerr << "usage: tessaril-cli COMMAND [ARGS]\ncommands:\n";
    for (const auto& command : kCommands)
        std::cerr << "  " << command.usage << '\n';
    return kUsage;
}

} // namespace tessaril::cli

int main(int argc, char** argv)
{
    using namespace tessaril::cli;
    if (argc < 2)
        return run_help({});
    const std::string_view name = argv[1];
    for (const auto& command : kCommands)
        if (command.name == name)
            return command.run(std::span<char* const>(argv + 2, argv + argc));
    std::cerr << "tessaril-cli: unknown command \"" << name << "\"\n";
    return run_help({});
}
