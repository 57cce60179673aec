/*
 * Makes a name and folder the active configuration and derives its file paths from that folder.
 */
#include "ui/shell/app_state.h"

namespace tessaril {

void AppState::activate(std::string name, std::filesystem::path path_project)
{
    settings.Name_Project = std::move(name);
    Path_Project = std::move(path_project);
    files = Set_Files(Path_Project);
}

} // namespace tessaril
