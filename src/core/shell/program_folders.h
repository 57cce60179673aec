#pragma once
// Where the program keeps its settings, firmware, configurations and language files.

#include "core/shell/language_folders.h"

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
    bool in_app_data = false;            // installed, or the executable's folder is not writable
    // The user's own language files, ahead of the delivered ones in Dir_Language;
    // empty when Dir_Language is the user's own folder.
    std::filesystem::path Dir_User_Language;

    // The folders language files and flags are looked up in.
    LanguageFolders languages() const;
};

// Folder names under the program folder.
inline constexpr std::string_view kMasterFolder = "MASTER";
inline constexpr std::string_view kProjectsFolder = "PROJECTS";
inline constexpr std::string_view kLanguageFolder = "LANGUAGE";

// Scratch file written and removed to prove that a folder can be written.
inline constexpr std::string_view kWriteProbeFile = ".tessaril_write_probe";

// The program folders kept in `base`, whether they exist or not.
[[nodiscard]] ProgramFolders program_folders_in(const std::filesystem::path& base);

// Chooses and creates the program folders: MASTER, PROJECTS and LANGUAGE beside
// the executable in `executable_dir`, each created when missing. An installed
// program (its data folder `shipped_dir` exists) and a program whose folder cannot
// be written keep the settings, the configurations and the user's own language
// files in `app_data_dir` instead, while the MASTER and LANGUAGE delivered with
// the program (in `shipped_dir` when installed, else beside the executable) stay
// in use. The error names the folders and the reasons when none can be used.
[[nodiscard]] std::expected<ProgramFolders, std::string> make_program_folders(
    const std::filesystem::path& executable_dir, const std::filesystem::path& app_data_dir,
    const std::filesystem::path& shipped_dir = {});

} // namespace tessaril
