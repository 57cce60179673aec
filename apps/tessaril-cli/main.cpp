// tessaril-cli: headless use of the configurator's core.

#include "cli_command.h"

namespace tessaril::cli {

// Defined in the command_<name>.cpp files and referenced by the kCommands table.
int run_check(std::span<char* const> args);
int run_compile(std::span<char* const> args);
int run_inspect(std::span<char* const> args);
int run_ede(std::span<char* const> args);
int run_report(std::span<char* const> args);
int run_decode(std::span<char* const> args);
int run_scan(std::span<char* const> args);
int run_recover(std::span<char* const> args);
int run_read_device(std::span<char* const> args);
int run_device_check(std::span<char* const> args);

namespace {

// One row per command; each command lives in command_<name>.cpp.
constexpr Command kCommands[] = {
    {"check", "check PROJECT_DIR",
     "List every value of the configuration that a dialog would refuse.", run_check},
    {"compile", "compile PROJECT_DIR",
     "Compile the configuration into the bank images in PROJECT_DIR/bin.", run_compile},
    {"ede", "ede PROJECT_DIR OUT.csv [--layout 2|2.3]",
     "Export the BACnet object list of the configuration as an EDE file (layout 2 or 2.3).",
     run_ede},
    {"report", "report PROJECT_DIR OUT.pdf|OUT.html [--language FILE]",
     "Write the configuration report (converter, meters, BACnet objects, check findings) as PDF\n"
     "      or HTML by the extension of OUT, or as HTML to standard output for \"-\"; the texts\n"
     "      are English, or those of the language file FILE.",
     run_report},
    {"inspect", "inspect IMAGE [--json]", "List what a bank image holds.", run_inspect},
    {"recover", "recover IMAGE_OR_BIN_DIR NEW_PROJECT_DIR",
     "Rebuild a configuration from bank images and check that it compiles back to them.",
     run_recover},
    {"read-device", "read-device PORT OUT.bin",
     "Read the configuration image out of an MS/TP device through its boot loader into OUT.bin.",
     run_read_device},
    {"device-check", "device-check PROJECT_DIR ADDRESS[:PORT] [--json] [--timeout MS]",
     "Read the converter's BACnet objects over BACnet/IP and compare them with the configuration\n"
     "      (exit 0: all match, 1: something differs, 3: the device cannot be reached or checked).\n"
     "      An MS/TP converter is reached only through the BACnet/IP router at ADDRESS.",
     run_device_check},
    {"decode", "decode [FILE]",
     "Decode M-Bus frames written as hex text, one per line, into JSON Lines.", run_decode},
    {"scan",
     "scan --ip ADDRESS [--by primary|secondary] [--baud N] [--parity none|even|odd]\n"
     "    [--app-reset [SUBCODE]] [--snd-nke] [--cut-after N] [--fix-c-field 0x5X|0x7X]\n"
     "    [--remote] [--port N] [--local-port N] [--save FILE [--append] [--check-bcd]]",
     "Scan the wired M-Bus line through the converter at ADDRESS.", run_scan},
};

// Binds the program name, the command table and the exit-code help text into one value for
// run_program. Several commands print their own exit-code details in their help rows.
constexpr apps::Program kProgram = {
    "tessaril-cli", kCommands,
    "exit codes: 0 success, 1 usage error, 2 the device did not answer as expected,\n"
    "            3 the input could not be processed"};

} // namespace
} // namespace tessaril::cli

// All argument handling and dispatch to the kCommands entries is left to run_program with
// kProgram, and its return value becomes the process exit status. main itself adds no logic, so a
// new command needs only its run_ declaration and its row in kCommands.
int main(int argc, char** argv)
{
    return tessaril::apps::run_program(tessaril::cli::kProgram, argc, argv);
}
