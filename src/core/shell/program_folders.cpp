#include "core/shell/program_folders.h"

#include "core/common/in_quotes.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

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

// Proves that `base` takes new files by writing the probe and removing it. Nothing
// of it has to outlive a crash, so unlike the configuration's files it is not
// synced to the disk, which would slow every start.
std::expected<void, std::string> prove_writable(const fs::path& base)
{
    const auto probe = base / kWriteProbeFile;
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return std::unexpected("Cannot write " + in_quotes(probe.string()) + ": " + std::strerror(errno));
    const bool written = ::write(fd, kProbeText.data(), kProbeText.size())
                         == static_cast<ssize_t>(kProbeText.size());
    const int error = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!written)
        return std::unexpected("Cannot write " + in_quotes(probe.string()) + ": " + std::strerror(error));
    return {};
}

// Creates the folder, proves it can be written, then creates its three sub-folders.
std::expected<void, std::string> prepare(const fs::path& base)
{
    if (auto made = ensure_folder(base); !made)
        return made;
    if (auto writable = prove_writable(base); !writable)
        return writable;
    for (const auto& folder :
         {base / kMasterFolder, base / kProjectsFolder, base / kLanguageFolder}) {
        if (auto made = ensure_folder(folder); !made)
            return made;
    }
    return {};
}

bool is_folder(const fs::path& path)
{
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

// A delivered read-only folder, or its counterpart in app data.
fs::path delivered_or(const fs::path& delivered, const fs::path& fallback)
{
    return is_folder(delivered) ? delivered : fallback;
}

// The folders in app data, with what was delivered in `delivered_base` in use.
ProgramFolders app_data_folders(const fs::path& app_data_dir, const fs::path& delivered_base)
{
    auto folders = program_folders_in(app_data_dir);
    folders.Dir_Master = delivered_or(delivered_base / kMasterFolder, folders.Dir_Master);
    if (const auto delivered = delivered_base / kLanguageFolder; is_folder(delivered)) {
        folders.Dir_User_Language = folders.Dir_Language;
        folders.Dir_Language = delivered;
    }
    folders.in_app_data = true;
    return folders;
}

} // namespace

ProgramFolders program_folders_in(const fs::path& base)
{
    ProgramFolders folders;
    folders.Dir_Program = base;
    folders.Dir_Master = base / kMasterFolder;
    folders.Dir_Projects = base / kProjectsFolder;
    folders.Dir_Language = base / kLanguageFolder;
    return folders;
}

LanguageFolders ProgramFolders::languages() const
{
    if (Dir_User_Language.empty())
        return LanguageFolders(Dir_Language);
    return LanguageFolders(Dir_User_Language, Dir_Language);
}

std::expected<ProgramFolders, std::string> make_program_folders(const fs::path& executable_dir,
                                                                const fs::path& app_data_dir,
                                                                const fs::path& shipped_dir)
{
    // An installed program never writes beside itself, even where it could.
    if (is_folder(shipped_dir)) {
        if (auto prepared = prepare(app_data_dir); !prepared)
            return std::unexpected(prepared.error());
        return app_data_folders(app_data_dir, shipped_dir);
    }
    const auto beside = prepare(executable_dir);
    if (beside)
        return program_folders_in(executable_dir);
    if (auto in_app_data = prepare(app_data_dir); !in_app_data)
        return std::unexpected(beside.error() + "; " + in_app_data.error());
    return app_data_folders(app_data_dir, executable_dir);
}

} // namespace tessaril
