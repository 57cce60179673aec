// tessaril-cli ede PROJECT_DIR OUT.csv: the BACnet EDE export; the configuration
// name is the folder's name. OUT.csv "-" is standard output.

#include "cli_command.h"
#include "project_folder.h"

#include "core/compiler/ede_export.h"

#include <filesystem>
#include <iostream>

namespace tessaril::cli {
namespace {

// Writes the export to standard output; false, with a message, when it fails.
bool export_to_standard_output(const std::filesystem::path& project, const std::string& name)
{
    const auto bytes = ede_export_bytes(project, name, local_time_now());
    if (!bytes) {
        std::cerr << "tessaril-cli: " << bytes.error() << '\n';
        return false;
    }
    std::cout.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "tessaril-cli: cannot write the EDE file to standard output\n";
        return false;
    }
    return true;
}

} // namespace

int run_ede(std::span<char* const> args)
{
    if (args.size() != 2)
        return kUsage;
    const std::filesystem::path project = std::filesystem::path(args[0]).lexically_normal();
    if (const auto problem = project_folder_problem(project)) {
        std::cerr << "tessaril-cli: " << *problem << '\n';
        return kInputError;
    }
    // "building/" names the folder "building" too.
    const auto name = (project.has_filename() ? project.filename() : project.parent_path().filename()).string();
    if (std::string_view(args[1]) == "-")
        return export_to_standard_output(project, name) ? kSuccess : kInputError;
    const auto written = export_ede_file(project, args[1], name, local_time_now());
    if (!written) {
        std::cerr << "tessaril-cli: " << written.error() << '\n';
        return kInputError;
    }
    return kSuccess;
}

} // namespace tessaril::cli
