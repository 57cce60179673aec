#pragma once
// The language list of Software Options: the language files found, the pages of
// six languages they are shown on, and the flag picture of each language.

#include "core/shell/language_folders.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaril {

// Languages shown on one page of the list.
inline constexpr int kLanguagesPerPage = 6;

// The flag shown for a language that has no picture of its own.
inline constexpr std::string_view kDefaultFlagFile = "DefaultFlag.bmp";

// The names (with extension) of the language files (".lng", in any letter case) in
// `folders`, each name once, sorted without regard to letter case. A missing folder
// adds nothing.
std::vector<std::string> Create_Lang_List(const LanguageFolders& folders);

// Which entries of the list a page shows.
struct LanguagePage {
    int pages = 0;  // pages of the whole list
    int first = 0;  // position in the list of the page's first language
    int count = 0;  // languages on the page, 0 to kLanguagesPerPage
};

// The entries shown on 1-based page `page` of a list of `languages` entries.
LanguagePage language_page(int languages, int page);

// The language of a language file's name: the name without its extension.
std::string language_of(std::string_view file_name);

// The picture of `language`: its own ".bmp" in `folders`, else the default flag
// there, else nothing.
std::optional<std::filesystem::path> flag_picture(const LanguageFolders& folders,
                                                  std::string_view language);

} // namespace tessaril
