#pragma once
// The application state of the configurator, owned by the main window and read
// (and, on OK, written) by the other windows.

#include "core/shell/catalogue.h"
#include "core/shell/product.h"
#include "core/shell/program_folders.h"
#include "core/shell/program_settings.h"
#include "core/shell/project_folders.h"
#include "io/common/qt_text.h"
#include "ui/common/window_texts.h"

#include <QString>

#include <filesystem>
#include <string>

namespace tessaril {

struct AppState {
    ProgramFolders folders;  // Dir_Program, Dir_Master, Dir_Projects, Dir_Language
    ProgramSettings settings;  // Name_Project, Last_IP_Address, Language_Name and the flags
    std::filesystem::path Path_Project;  // folder of the active configuration; empty when none
    ProjectFiles files;                  // File_ParGen, File_MBus, File_BDT of Path_Project
    Catalogue catalogue;
    std::string Software_Code{kSoftwareCode};

    // True while a configuration is active.
    bool has_configuration() const { return !Path_Project.empty(); }

    // Makes `name` in `path_project` the active configuration (none when `path_project`
    // is empty) and derives its file paths.
    void activate(std::string name, std::filesystem::path path_project);

    // Catalogue entry `number` as the windows show it.
    QString text(int number) const { return catalogue_text(catalogue, number); }
};

} // namespace tessaril
