// tessaril-sim: stand-ins for the converter, for demos and tests.

#include "sim_command.h"

namespace tessaril::sim {

int run_help(std::span<char* const> args);
int run_bootloader(std::span<char* const> args);
int run_gateway(std::span<char* const> args);

namespace {

// One row per subcommand; each lives in its own files.
constexpr Command kCommands[] = {
    {"help", "help", run_help},
    {"bootloader", "bootloader --link PATH [--kind CODE] [--dump DIR]", run_bootloader},
    {"gateway",
     "gateway --ip 127.0.0.x --meters FILE [--port N] [--line-time] [--time-scale F] [--verbose]",
     run_gateway},
};

} // namespace

int run_help(std::span<char* const>)
{
    return apps::print_usage("tessaril-sim", kCommands);
}

} // namespace tessaril::sim

int main(int argc, char** argv)
{
    return tessaril::apps::run_command("tessaril-sim", tessaril::sim::kCommands, argc, argv);
}
