// tessaril-cli: headless use of the configurator's core.

#include "cli_command.h"

namespace tessaril::cli {

int run_help(std::span<char* const> args);
int run_check(std::span<char* const> args);
int run_compile(std::span<char* const> args);
int run_inspect(std::span<char* const> args);
int run_ede(std::span<char* const> args);
int run_decode(std::span<char* const> args);
int run_scan(std::span<char* const> args);
int run_recover(std::span<char* const> args);

namespace {

// One row per command; each command lives in command_<name>.cpp.
constexpr Command kCommands[] = {
    {"help", "help", run_help},
    {"check", "check PROJECT_DIR", run_check},
    {"compile", "compile PROJECT_DIR", run_compile},
    {"ede", "ede PROJECT_DIR OUT.csv", run_ede},
    {"inspect", "inspect IMAGE [--json]", run_inspect},
    {"recover", "recover IMAGE_OR_BIN_DIR NEW_PROJECT_DIR", run_recover},
    {"decode", "decode [FILE]", run_decode},
    {"scan", "scan --ip ADDRESS [--by primary|secondary] [--baud N] [--parity none|even|odd]\n"
             "       [--app-reset [SUBCODE]] [--snd-nke] [--cut-after N] [--fix-c-field 0x5X|0x7X]\n"
             "       [--remote] [--port N] [--save FILE [--append] [--check-bcd]]", run_scan},
};

} // namespace

int run_help(std::span<char* const>)
{
    return apps::print_usage("tessaril-cli", kCommands);
}

} // namespace tessaril::cli

int main(int argc, char** argv)
{
    return tessaril::apps::run_command("tessaril-cli", tessaril::cli::kCommands, argc, argv);
}
