/*
 * Checks, creates, lists and finds configuration folders under the projects root. Names are
 * compared ignoring letter case throughout, so a new name that differs from an existing folder
 * only in case is refused. Lookups of a remembered name match any casing. Controllo_New_Project
 * returns the message number of the first failed check, and create_new_project runs it before
 * making the folder and its bin sub-folder.
 */
#include "core/shell/project_folders.h"

#include "core/shell/letter_case.h"
#include "core/shell/plain_name.h"

#include <algorithm>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

// Characters that no configuration name may hold: besides the path separators
// and the drive colon, those the Windows file systems refuse, so that every
// configuration can be opened wherever the product runs.
bool has_refused_character(std::string_view name)
{
    // The unsigned cast keeps UTF-8 bytes of 128 and above from counting as control characters.
    // Below 32 catches tabs and line breaks.
    return std::ranges::any_of(name, [](char c) {
        return static_cast<unsigned char>(c) < 32
               || std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
    });
}

// True when `name` is one folder directly under the projects root, also after
// following links.
bool stays_under(const fs::path& dir_projects, std::string_view name)
{
    if (!is_plain_name(name))
        return false;
    std::error_code root_error;
    std::error_code target_error;
    // Resolving links and ".." means a name that is a link pointing elsewhere gets a different
    // parent and is refused. An error in resolving either path also refuses.
    const auto root = fs::weakly_canonical(dir_projects, root_error);
    const auto target = fs::weakly_canonical(dir_projects / fs::path(name), target_error);
    return !root_error && !target_error && target.parent_path() == root;
}

bool configuration_exists(const fs::path& dir_projects, std::string_view name)
{
    const auto existing = Load_Existing_Configuration(dir_projects);
    return std::ranges::any_of(existing, [&](const std::string& folder) {
        return equal_ignoring_case(folder, name);
    });
}

NewProjectError creation_failure(const fs::path& folder, const std::error_code& error)
{
    return {kMessageNameNotValid,
            "Cannot create folder \"" + folder.string() + "\": " + error.message()};
}

} // namespace

ProjectFiles Set_Files(const fs::path& path_project)
{
    return {path_project / kParGenFile, path_project / kMBusFile, path_project / kBdtFile,
            path_project / kBinFolder};
}

fs::path project_path(const fs::path& dir_projects, std::string_view name)
{
    // An empty name gives an empty path, never the projects root itself.
    return name.empty() ? fs::path() : dir_projects / fs::path(name);
}

std::string folder_configuration_name(const fs::path& folder)
{
    // "/p/Alpha/" keeps an empty filename after normalising, so the parent's filename "Alpha" is
    // used.
    const auto normal = folder.lexically_normal();
    return (normal.has_filename() ? normal.filename() : normal.parent_path().filename()).string();
}

std::optional<int> Controllo_New_Project(const fs::path& dir_projects, std::string_view name)
{
    if (name.empty())
        return kMessageNameEmpty;
    if (!stays_under(dir_projects, name) || has_refused_character(name))
        return kMessageNameNotValid;
    if (configuration_exists(dir_projects, name))
        return kMessageFolderExists;
    return std::nullopt;
}

std::expected<fs::path, NewProjectError> create_new_project(const fs::path& dir_projects,
                                                            std::string_view name)
{
    if (const auto refused = Controllo_New_Project(dir_projects, name))
        return std::unexpected(NewProjectError{*refused, {}});
    const auto folder = project_path(dir_projects, name);
    std::error_code error;
    // Only one level is made, so the projects root must already exist.
    if (!fs::create_directory(folder, error)) {
        if (!error)  // made by someone else since the check
            return std::unexpected(NewProjectError{kMessageFolderExists, {}});
        return std::unexpected(creation_failure(folder, error));
    }
    const auto bin = Set_Files(folder).bin;
    // On failure the new folder is removed so no half-made configuration remains. A removal error
    // is ignored because the creation error is what gets reported.
    if (fs::create_directories(bin, error); error) {
        std::error_code ignored;
        fs::remove(folder, ignored);
        return std::unexpected(creation_failure(bin, error));
    }
    return folder;
}

std::vector<std::string> Load_Existing_Configuration(const fs::path& dir_projects)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(dir_projects, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code kind_error;
        // Plain files and entries whose kind cannot be read are left out.
        if (it->is_directory(kind_error))
            names.push_back(it->path().filename().string());
    }
    std::ranges::sort(names, less_ignoring_case);
    return names;
}

int Search_Open_Conf(std::span<const std::string> sl, std::string_view snc)
{
    const auto found = std::ranges::find_if(
        sl, [&](const std::string& name) { return equal_ignoring_case(name, snc); });
    // Gives the first match in list order, or -1 when none matches.
    return found == sl.end() ? -1 : static_cast<int>(found - sl.begin());
}

std::string configuration_name_of(const fs::path& dir_projects, const fs::path& path_project)
{
    if (path_project.empty())
        return {};
    // "/p/Alpha" under "/p" gives "Alpha". A path outside the root starts with ".." and the root
    // itself gives ".", and both of these give an empty name.
    const auto relative = path_project.lexically_relative(dir_projects);
    const auto first = relative.begin();
    if (relative.empty() || first == relative.end() || *first == ".." || *first == ".")
        return {};
    return relative.string();
}

OpenSelection preselect_configuration(std::span<const std::string> sl,
                                      std::string_view current_name)
{
    int row = Search_Open_Conf(sl, current_name);
    // When the current name is not listed, the first row is preselected. An empty list gives a
    // default selection.
    if (row < 0 && !sl.empty())
        row = 0;
    return row < 0 ? OpenSelection{} : OpenSelection{row, sl[row]};
}

fs::path remembered_project(const fs::path& dir_projects, std::string_view name)
{
    // Checks the name with links resolved, then that the folder exists. Either failure gives an
    // empty path.
    if (!stays_under(dir_projects, name))
        return {};
    const auto folder = project_path(dir_projects, name);
    std::error_code error;
    return fs::is_directory(folder, error) ? folder : fs::path();
}

} // namespace tessaril
