/*
 * Lists the language files of every folder, pages through that list and finds flag pictures.
 * Folders are walked in precedence order, and an exact name already taken is skipped. The merged
 * list is then sorted ignoring letter case.
 */
#include "core/shell/language_pages.h"

#include "core/shell/letter_case.h"

#include <algorithm>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLanguageExtension = ".lng";

bool is_language_file(const fs::directory_entry& entry)
{
    std::error_code error;
    if (!entry.is_regular_file(error))
        return false;
    const std::string name = entry.path().filename().string();
    // The name must be longer than the extension, so a file called just ".lng" is not a language.
    return name.size() > kLanguageExtension.size()
           && equal_ignoring_case(std::string_view(name).substr(name.size() - kLanguageExtension.size()),
                                  kLanguageExtension);
}

// Adds the language files of `folder` whose names are not in `names` yet.
void add_language_files(const fs::path& folder, std::vector<std::string>& names)
{
    std::error_code error;
    // A missing or unreadable folder, or an error partway through, ends the walk quietly with what
    // was found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (is_language_file(*it) && std::ranges::find(names, name) == names.end())
            names.push_back(std::move(name));
    }
}

} // namespace

std::vector<std::string> Create_Lang_List(const LanguageFolders& folders)
{
    std::vector<std::string> names;
    for (const auto& folder : folders.in_precedence())
        add_language_files(folder, names);
    std::ranges::sort(names, less_ignoring_case);
    return names;
}

LanguagePage language_page(int languages, int page)
{
    LanguagePage shown;
    // Rounds up: 13 languages give (13 + 5) / 6 = 3 pages; a negative count gives 0.
    shown.pages = (std::max(languages, 0) + kLanguagesPerPage - 1) / kLanguagesPerPage;
    // A page below 1 reports only the page count, with first and count left at 0.
    if (page < 1)
        return shown;
    shown.first = kLanguagesPerPage * (page - 1);
    // For 13 languages, page 3 has first 12 and count clamp(1, 0, 6) = 1; page 4 has first 18 and
    // count 0.
    shown.count = std::clamp(languages - shown.first, 0, kLanguagesPerPage);
    return shown;
}

std::string language_of(std::string_view file_name)
{
    // The min keeps a name shorter than the extension from underflowing, so it yields an empty
    // language.
    return std::string(file_name.substr(0, file_name.size() - std::min(file_name.size(),
                                                                       kLanguageExtension.size())));
}

std::optional<fs::path> flag_picture(const LanguageFolders& folders, std::string_view language)
{
    if (auto own = folders.find(std::string(language) + ".bmp"))
        return own;
    return folders.find(kDefaultFlagFile);
}

} // namespace tessaril
