/*
 * Checks a folder named on the command line. std::filesystem::status is called with an error_code,
 * so a failure becomes a message instead of an exception; a path that is not a directory is
 * refused with its quoted name.
 */
#include "project_folder.h"

#include "core/common/in_quotes.h"

#include <system_error>

namespace tessaril::cli {

std::optional<std::string> project_folder_problem(const std::filesystem::path& folder)
{
    const auto refused = [&folder](const std::string& reason) {
        return in_quotes(folder.string()) + " is not a configuration folder: " + reason;
    };
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (error)
        return refused(error.message());
    if (!std::filesystem::is_directory(status))
        return refused("it is not a folder");
    return std::nullopt;
}

} // namespace tessaril::cli
