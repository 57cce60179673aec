// tessaril-cli check PROJECT_DIR: every value of a configuration that a dialog
// would refuse, every published name the device or the EDE file would carry
// wrong, and every limit of the converter the compile would refuse, one line
// each: file, place, text.

#include "cli_command.h"
#include "project_folder.h"

#include "core/configuration_check/configuration_check.h"

#include <filesystem>
#include <iostream>

namespace tessaril::cli {

int run_check(std::span<char* const> args)
{
    if (args.size() != 1)
        return kUsage;
    const std::filesystem::path folder = args[0];
    if (const auto problem = project_folder_problem(folder)) {
        std::cerr << "tessaril-cli: " << *problem << '\n';
        return kInputError;
    }
    const auto findings = check_configuration(folder, Catalogue());
    for (const auto& finding : findings)
        std::cout << finding.file << ": " << finding.place << ": " << finding.text << '\n';
    return has_errors(findings) ? kInputError : kSuccess;
}

} // namespace tessaril::cli
