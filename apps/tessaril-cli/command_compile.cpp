// tessaril-cli compile PROJECT_DIR: the compile of the Update Device step.

#include "cli_command.h"
#include "project_folder.h"

#include "core/compiler/bank_compiler.h"

#include <filesystem>
#include <iostream>

namespace tessaril::cli {

int run_compile(std::span<char* const> args)
{
    // Exactly one argument, the project folder, is taken; any other count returns kUsage, and the
    // command table's runner then prints this command's usage on standard error.
    if (args.size() != 1)
        return kUsage;
    const std::filesystem::path project = args[0];
    if (const auto problem = project_folder_problem(project)) {
        std::cerr << "tessaril-cli: " << *problem << '\n';
        return kInputError;
    }
    const auto result = compiler::compile_configuration(project);
    for (const auto& message : result.messages)
        std::cerr << message << '\n';
    // The compiler's messages are already on standard error, so a compile that wrote no images
    // still says why; only written images have their paths listed on standard output.
    if (!result.images_written())
        return kInputError;
    for (const auto& image : result.images)
        std::cout << (compiler::bank_folder(project) / image.file_name).string() << " ("
                  << image.bytes.size() << " bytes)\n";
    return kSuccess;
}

} // namespace tessaril::cli
