#pragma once
// Reading whole files, and writing them so that a failed or interrupted save
// never leaves a half-written file behind.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessaril {

// Writes `bytes` to a temporary file beside `target`, then renames it over the
// target. On failure the old file stays whole and the error names the file and
// the reason.
[[nodiscard]] std::expected<void, std::string> write_file_safely(
    const std::filesystem::path& target, std::string_view bytes);

// The whole content of `file`, or an error naming the file and the reason.
[[nodiscard]] std::expected<std::string, std::string> read_whole_file(
    const std::filesystem::path& file);

} // namespace tessaril
