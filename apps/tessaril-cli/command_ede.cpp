// tessaril-cli ede PROJECT_DIR OUT.csv [--layout 2|2.3]: the BACnet EDE export;
// the configuration name is the folder's name. OUT.csv "-" is standard output.
// The layout is the product's own ("2") unless --layout names the standard one.

#include "cli_command.h"
#include "project_folder.h"

#include "core/ede/ede_export.h"
#include "core/shell/project_folders.h"

#include <expected>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace tessaril::cli {
namespace {

constexpr std::string_view kLayoutOption = "--layout";

struct EdeArguments {
    std::vector<std::string> files; // PROJECT_DIR and OUT.csv
    EdeLayout layout = EdeLayout::Product;
};

// The files and the layout named; the error says what was wrong.
std::expected<EdeArguments, std::string> parse_arguments(std::span<char* const> args)
{
    EdeArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != kLayoutOption) {
            parsed.files.emplace_back(args[i]);
            continue;
        }
        const auto layout = i + 1 < args.size() ? ede_layout_of_version(args[++i]) : std::nullopt;
        if (!layout)
            return std::unexpected("--layout takes 2 or 2.3");
        parsed.layout = *layout;
    }
    if (parsed.files.size() != 2)
        return std::unexpected("ede takes a configuration folder and a file");
    return parsed;
}

// Writes the export to standard output; false, with a message, when it fails.
bool export_to_standard_output(const std::filesystem::path& project, const std::string& name,
                               EdeLayout layout)
{
    const auto bytes = ede_export_bytes(project, name, local_time_now(), layout);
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
    const auto parsed = parse_arguments(args);
    if (!parsed) {
        std::cerr << "tessaril-cli ede: " << parsed.error() << '\n';
        return kUsage;
    }
    const std::filesystem::path project = std::filesystem::path(parsed->files[0]).lexically_normal();
    const std::string& out = parsed->files[1];
    if (const auto problem = project_folder_problem(project)) {
        std::cerr << "tessaril-cli: " << *problem << '\n';
        return kInputError;
    }
    const auto name = folder_configuration_name(project);
    if (out == "-")
        return export_to_standard_output(project, name, parsed->layout) ? kSuccess : kInputError;
    const auto written = export_ede_file(project, out, name, local_time_now(), parsed->layout);
    if (!written) {
        std::cerr << "tessaril-cli: " << written.error() << '\n';
        return kInputError;
    }
    return kSuccess;
}

} // namespace tessaril::cli
