#pragma once
// The configuration folder named on the command line.

#include <filesystem>
#include <optional>
#include <string>

namespace tessaril::cli {

// Why `folder` cannot be used as a configuration folder (missing, not a folder,
// a link loop, a name too long), or nothing when it can.
[[nodiscard]] std::optional<std::string> project_folder_problem(const std::filesystem::path& folder);

} // namespace tessaril::cli
