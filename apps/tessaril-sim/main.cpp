// tessaril-sim: stand-ins for the converter, for demos and tests.

#include "sim_command.h"

#include <iostream>

namespace tessaril::sim {

int run_help(std::span<char* const> args);
int run_bootloader(std::span<char* const> args);
int run_gateway(std::span<char* const> args);

namespace {

// One row per subcommand; each lives in its own files.
constexpr Command kCommands[] = {
    {"help", "help", run_help},
    {"bootloader", "bootloader --link PATH [--kind CODE] [--dump DIR]", run_bootloader},
    {"gateway", "gateway --ip 127.0.0.x --meters FILE [--port N] [--verbose]", run_gateway},
};

} // namespace

int run_help(std::span<char* const>)
{
    std::cerr << "usage: tessaril-sim COMMAND [ARGS]\ncommands:\n";
    for (const auto& command : kCommands)
        std::cerr << "  " << command.usage << '\n';
    return kUsage;
}

} // namespace tessaril::sim

int main(int argc, char** argv)
{
    using namespace tessaril::sim;
    if (argc < 2)
        return run_help({});
    const std::string_view name = argv[1];
    for (const auto& command : kCommands)
        if (command.name == name)
            return command.run(std::span<char* const>(argv + 2, argv + argc));
    std::cerr << "tessaril-sim: unknown command \"" << name << "\"\n";
    return run_help({});
}
