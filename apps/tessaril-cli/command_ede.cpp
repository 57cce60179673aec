// tessaril-cli ede PROJECT_DIR OUT.csv: the BACnet EDE export; the configuration
// name is the folder's name.

#include "cli_command.h"

#include "core/compiler/ede_export.h"

#include <filesystem>
#include <iostream>

namespace tessaril::cli {

int run_ede(std::span<char* const> args)
{
    if (args.size() != 2) {
        std::cerr << "usage: tessaril-cli ede PROJECT_DIR OUT.csv\n";
        return kUsage;
    }
    const std::filesystem::path project = std::filesystem::path(args[0]).lexically_normal();
    std::error_code error;
    if (!std::filesystem::is_directory(project, error)) {
        std::cerr << "tessaril-cli: \"" << project.string() << "\" is not a configuration folder\n";
        return kInputError;
    }
    // "building/" names the folder "building" too.
    const auto name = project.has_filename() ? project.filename() : project.parent_path().filename();
    const auto written = export_ede_file(project, args[1], name.string(), local_time_now());
    if (!written) {
        std::cerr << "tessaril-cli: " << written.error() << '\n';
        return kInputError;
    }
    return kSuccess;
}

} // namespace tessaril::cli
