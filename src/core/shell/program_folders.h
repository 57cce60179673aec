#pragma once
// Where the program keeps its settings, firmware, configurations and language files.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessaril {

// The program's folders.
struct ProgramFolders {
    std::filesystem::path Dir_Program;   // holds Tessaril.xml and the update job file
    std::filesystem::path Dir_Master;    // firmware files
    std::filesystem::path Dir_Projects;  // one folder per configuration
    std::filesystem::path Dir_Language;  // language files
    bool in_app_data = false;            // the executable's folder could not be written
};

// Folder names under the program folder.
inline constexpr std::string_view kMasterFolder = "MASTER";
inline constexpr std::string_view kProjectsFolder = "PROJECTS";
inline constexpr std::string_view kLanguageFolder = "LANGUAGE";

// Scratch file written and removed to prove that a folder can be written.
inline constexpr std::string_view kWriteProbeFile = ".tessaril_write_probe";

// Chooses and creates the program folders: MASTER, PROJECTS and LANGUAGE beside
// the executable in `executable_dir`, each created when missing. When that folder
// cannot be written, `app_data_dir` takes its place for the settings and the
// configurations, while MASTER and LANGUAGE delivered beside the executable stay
// in use. The error names the folders and the reasons when neither can be used.
[[nodiscard]] std::expected<ProgramFolders, std::string> make_program_folders(
    const std::filesystem::path& executable_dir, const std::filesystem::path& app_data_dir);

} // namespace tessaril
