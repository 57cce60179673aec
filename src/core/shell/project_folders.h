#pragma once
// Configuration folders under the projects root: the files of a configuration,
// the checks and creation of New Configuration, and the list and preselection
// of Open Configuration.

#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaril {

// Catalogue messages of New Configuration.
inline constexpr int kMessageNameNotValid = 30;   // the folder cannot be made from the name
inline constexpr int kMessageFolderExists = 31;   // a configuration of that name exists
inline constexpr int kMessageNameEmpty = 32;      // no name typed

// File and folder names inside a configuration folder.
inline constexpr std::string_view kParGenFile = "ParGen.xml";
inline constexpr std::string_view kMBusFile = "M_Bus.xml";
inline constexpr std::string_view kBdtFile = "BACnet_BDT.xml";
inline constexpr std::string_view kBinFolder = "bin";

// The paths of a configuration's files.
struct ProjectFiles {
    std::filesystem::path File_ParGen;
    std::filesystem::path File_MBus;
    std::filesystem::path File_BDT;
    std::filesystem::path bin;  // folder of the bank images
};

// The file paths of the configuration in `path_project`.
ProjectFiles Set_Files(const std::filesystem::path& path_project);

// The folder of configuration `name` under `dir_projects`; empty when `name` is empty.
std::filesystem::path project_path(const std::filesystem::path& dir_projects,
                                   std::string_view name);

// The configuration name of the folder `folder` names: its last part, also when
// the path ends with a separator ("building/" names "building").
std::string folder_configuration_name(const std::filesystem::path& folder);

// The checks of New Configuration, in order, before anything is created: the
// catalogue message of the first failing check, or nothing. A name is one folder
// name under `dir_projects`, never a path; a name that differs from an existing
// configuration only in letter case counts as existing.
[[nodiscard]] std::optional<int> Controllo_New_Project(const std::filesystem::path& dir_projects,
                                         std::string_view name);

// Why New Configuration refused a name or failed to create its folders.
struct NewProjectError {
    int message = 0;     // catalogue message to show
    std::string detail;  // the folder and the reason, when creating failed
};

// New Configuration: checks `name`, then creates its folder with an empty bin
// folder and returns the folder. On failure nothing is left behind.
[[nodiscard]] std::expected<std::filesystem::path, NewProjectError> create_new_project(
    const std::filesystem::path& dir_projects, std::string_view name);

// The configurations of `dir_projects`: its sub-folders, sorted as the user's
// lists are (less_ignoring_case); plain files are left out. Empty when the folder is missing.
std::vector<std::string> Load_Existing_Configuration(const std::filesystem::path& dir_projects);

// Position of `snc` in `sl`, compared without regard to letter case; -1 when absent.
int Search_Open_Conf(std::span<const std::string> sl, std::string_view snc);

// The name of the configuration in `path_project` (its part after `dir_projects`);
// empty when no configuration is active.
std::string configuration_name_of(const std::filesystem::path& dir_projects,
                                  const std::filesystem::path& path_project);

// The row Open Configuration selects when shown, and the name it takes.
struct OpenSelection {
    int row = -1;           // -1: nothing selected
    std::string Name_Conf;  // the selected configuration's name
};

// Open Configuration's preselection: the row of `current_name` in `sl` (in any
// letter case), else the first row, else nothing.
OpenSelection preselect_configuration(std::span<const std::string> sl,
                                      std::string_view current_name);

// The folder of the remembered configuration `name` when it still exists;
// empty when it does not, or when `name` is not a folder name.
[[nodiscard]] std::filesystem::path remembered_project(const std::filesystem::path& dir_projects,
                                         std::string_view name);

} // namespace tessaril
