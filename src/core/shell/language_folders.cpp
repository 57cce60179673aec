/*
 * Keeps one or two folders in precedence order; find returns the first folder's regular file of
 * that name, so a user's file hides a shipped one.
 */
#include "core/shell/language_folders.h"

namespace tessaril {

namespace fs = std::filesystem;

LanguageFolders::LanguageFolders(fs::path folder) : folders_{std::move(folder)} {}

LanguageFolders::LanguageFolders(fs::path own, fs::path shipped)
    : folders_{std::move(own), std::move(shipped)}
{
}

std::optional<fs::path> LanguageFolders::find(std::string_view file_name) const
{
    for (const auto& folder : folders_) {
        auto file = folder / file_name;
        // With an error code, an unreadable path just counts as absent and the next folder is
        // tried.
        std::error_code error;
        if (fs::is_regular_file(file, error))
            return file;
    }
    return std::nullopt;
}

} // namespace tessaril
