#pragma once
// The files of a recovery: reading the bank images to recover from, and writing
// the recovered configuration into a new configuration folder.

#include "core/compiler/bank_compiler.h"
#include "core/recovery/configuration_recovery.h"

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaril::compiler {

// The largest file taken as a bank image.
inline constexpr std::uintmax_t kImageReadLimit = std::uintmax_t{1} << 20;

// The bank images at `path`: every file of a folder named as a bank image (in
// any letter case), or the one file `path` names. The error names the path and
// the reason (missing, unreadable, too large, a folder without bank images).
[[nodiscard]] std::expected<std::vector<BankImage>, std::string> read_bank_images(const std::filesystem::path& path);

// Writes ParGen.xml (when the settings are known), M_Bus.xml and BACnet_BDT.xml of
// `configuration` into `folder`, through the configuration files' own writers.
// The error names the file and the reason.
[[nodiscard]] std::expected<void, std::string> write_recovered_files(const std::filesystem::path& folder,
                                                                     const RecoveredConfiguration& configuration);

enum class NewFolderProblem : std::uint8_t {
    Exists,       // something has that name already; it is left alone
    CannotCreate, // the folder could not be made (a missing parent, no right to write)
    CannotWrite,  // a file could not be written; the new folder was removed again
};

struct NewFolderError {
    NewFolderProblem problem;
    std::string message; // names the folder or the file, and the reason
};

// Creates the configuration folder `folder` (its parent must exist) with an empty
// bin/ and the recovered files. Anything already named `folder` is refused and
// never touched; on a later failure the new folder is removed again.
[[nodiscard]] std::expected<void, NewFolderError> create_recovered_configuration(
    const std::filesystem::path& folder, const RecoveredConfiguration& configuration);

} // namespace tessaril::compiler
