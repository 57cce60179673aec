// tessaril-sim: stand-ins for the converter, for demos and tests.

#include "sim_command.h"

namespace tessaril::sim {

// Defined in each subcommand's own files; declared here so kCommands can point at them.
int run_bacnet(std::span<char* const> args);
int run_bootloader(std::span<char* const> args);
int run_gateway(std::span<char* const> args);

namespace {

// One row per subcommand; each lives in its own files.
constexpr Command kCommands[] = {
    {"bacnet",
     "bacnet --ip 127.0.0.x --bin DIR [--port N] [--route NET:STATION]\n"
     "    [--missing TYPE:INSTANCE]... [--unit TYPE:INSTANCE=UNIT]... [--name TYPE:INSTANCE=NAME]...\n"
     "    [--silent] [--reject REASON] [--abort REASON] [--no-read-multiple] [--verbose]",
     "Serve on BACnet/IP the device and objects of the compiled images in DIR, with simulated faults.",
     run_bacnet},
    {"bootloader", "bootloader --link PATH [--kind CODE] [--load FILE@ADDRESS]... [--dump DIR]",
     "Serve the converter's serial boot loader on a pseudo-terminal linked at PATH.",
     run_bootloader},
    {"gateway",
     "gateway --ip 127.0.0.x --meters FILE [--port N] [--line-time] [--time-scale F]\n"
     "    [--verbose]",
     "Serve the converter's UDP gateway with the virtual M-Bus meters of FILE.", run_gateway},
};

// The exit-code text mirrors the Exit values kUsage, kCannotServe and kInputError in
// sim_command.h.
constexpr apps::Program kProgram = {
    "tessaril-sim", kCommands,
    "exit codes: 0 success, 1 usage error, 2 the simulated device could not be opened,\n"
    "            3 a description file could not be used"};

} // namespace
} // namespace tessaril::sim

int main(int argc, char** argv)
{
    // Hands the whole argument list to run_program together with kProgram, whose command table
    // pairs each subcommand name with its usage text, description and run function.
    return tessaril::apps::run_program(tessaril::sim::kProgram, argc, argv);
}
