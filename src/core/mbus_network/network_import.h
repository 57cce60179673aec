#pragma once
// Import Network: another M_Bus.xml made the configuration's network.

#include <expected>
#include <filesystem>
#include <functional>
#include <string>

namespace tessaril {

enum class ImportOutcome { Imported, Declined };

// Reads `source`, which must be a network the editor reads whole; when `target`
// exists, asks `may_replace` first (false declines, nothing changes); then writes
// the source's bytes over `target` safely. The error names the file and the
// reason, and `target` stays as it was.
[[nodiscard]] std::expected<ImportOutcome, std::string> import_network(
    const std::filesystem::path& source, const std::filesystem::path& target,
    const std::function<bool()>& may_replace);

} // namespace tessaril
