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
    return name.size() > kLanguageExtension.size()
           && equal_ignoring_case(std::string_view(name).substr(name.size() - kLanguageExtension.size()),
                                  kLanguageExtension);
}

bool file_exists(const fs::path& file)
{
    std::error_code error;
    return fs::is_regular_file(file, error);
}

} // namespace

std::vector<std::string> Create_Lang_List(const fs::path& dir_language)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(dir_language, error), end; !error && it != end;
         it.increment(error)) {
        if (is_language_file(*it))
            names.push_back(it->path().filename().string());
    }
    // Case-folded order first; names equal but for case keep a fixed order between them.
    std::ranges::sort(names, [](const std::string& a, const std::string& b) {
        const auto fa = fold_case(a);
        const auto fb = fold_case(b);
        return fa != fb ? fa < fb : a < b;
    });
    return names;
}

LanguagePage language_page(int languages, int page)
{
    LanguagePage shown;
    shown.pages = (std::max(languages, 0) + kLanguagesPerPage - 1) / kLanguagesPerPage;
    if (page < 1)
        return shown;
    shown.first = kLanguagesPerPage * (page - 1);
    shown.count = std::clamp(languages - shown.first, 0, kLanguagesPerPage);
    return shown;
}

std::string language_of(std::string_view file_name)
{
    return std::string(file_name.substr(0, file_name.size() - std::min(file_name.size(),
                                                                       kLanguageExtension.size())));
}

std::optional<fs::path> flag_picture(const fs::path& dir_language, std::string_view language)
{
    const fs::path own = dir_language / (std::string(language) + ".bmp");
    if (file_exists(own))
        return own;
    const fs::path fallback = dir_language / kDefaultFlagFile;
    if (file_exists(fallback))
        return fallback;
    return std::nullopt;
}

} // namespace tessaril
