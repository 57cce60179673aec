#pragma once
// What the two update dialogs take from the configurator: its texts and folders,
// the active configuration, where the updater programs lie, and the prompter.

#include <filesystem>
#include <string_view>

namespace tessaril {

class Catalogue;
class Prompter;
struct ProgramFolders;

struct UpdateContext {
    const Catalogue& catalogue;
    const ProgramFolders& folders;              // Dir_Program (the job file), Dir_Master (firmware)
    const std::filesystem::path& Path_Project;  // the active configuration, read at each update
    std::filesystem::path updater_dir;          // the folder of the updater programs
    std::string_view software_code;
    Prompter& prompter;
};

} // namespace tessaril
