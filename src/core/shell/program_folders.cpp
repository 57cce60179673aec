#include "core/shell/program_folders.h"

#include "core/common/safe_file.h"

namespace tessaril {
namespace {

namespace fs = std::filesystem;

// Content of the write probe; not empty, so a real write takes place.
constexpr std::string_view kProbeText = "probe";

// Creates `folder` when missing; the error names it and the reason.
std::expected<void, std::string> ensure_folder(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return std::unexpected("Cannot create folder \"" + folder.string() + "\": "
                               + error.message());
    return {};
}

// Creates the folder, proves it can be written, then creates its three sub-folders.
std::expected<void, std::string> prepare(const fs::path& base)
{
    if (auto made = ensure_folder(base); !made)
        return made;
    const auto probe = base / kWriteProbeFile;
    if (auto written = write_file_safely(probe, kProbeText); !written)
        return written;
    std::error_code ignored;
    fs::remove(probe, ignored);
    for (const auto& folder :
         {base / kMasterFolder, base / kProjectsFolder, base / kLanguageFolder}) {
        if (auto made = ensure_folder(folder); !made)
            return made;
    }
    return {};
}

ProgramFolders folders_in(const fs::path& base)
{
    return {base, base / kMasterFolder, base / kProjectsFolder, base / kLanguageFolder, false};
}

// A delivered read-only folder beside the executable, or its counterpart in app data.
fs::path delivered_or(const fs::path& delivered, const fs::path& fallback)
{
    std::error_code error;
    return fs::is_directory(delivered, error) ? delivered : fallback;
}

} // namespace

std::expected<ProgramFolders, std::string> make_program_folders(const fs::path& executable_dir,
                                                                const fs::path& app_data_dir)
{
    const auto beside = prepare(executable_dir);
    if (beside)
        return folders_in(executable_dir);
    const auto in_app_data = prepare(app_data_dir);
    if (!in_app_data)
        return std::unexpected(beside.error() + "; " + in_app_data.error());
    auto folders = folders_in(app_data_dir);
    folders.Dir_Master = delivered_or(executable_dir / kMasterFolder, folders.Dir_Master);
    folders.Dir_Language = delivered_or(executable_dir / kLanguageFolder, folders.Dir_Language);
    folders.in_app_data = true;
    return folders;
}

} // namespace tessaril
