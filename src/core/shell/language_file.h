#pragma once
// Language files: plain-text files of lines "STR<number> = <text> /#/ comment"
// that override catalogue entries, and loading the catalogue for a language.

#include "core/shell/catalogue.h"
#include "core/shell/language_folders.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessaril {

// The marks of the format: the byte-order mark of a UTF-8 file, the start of a
// comment, and U+00B6, the pilcrow that keeps leading and trailing blanks of a text.
namespace language_marks {
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
inline constexpr std::string_view kCommentMark = "/#/";
inline constexpr std::string_view kPilcrow = "\xC2\xB6";
} // namespace language_marks

// One catalogue entry set by a line of a language file.
struct LanguageEntry {
    int number = 0;
    std::string text;
};

// The text of a language file as UTF-8: UTF-16 (little or big endian) and UTF-8
// by their byte-order mark, a file without a mark as Windows-1252.
std::string decode_language_bytes(std::string_view bytes);

// The entry set by one line (UTF-8), or nothing when the line does not count.
std::optional<LanguageEntry> parse_language_line(std::string_view line);

// Applies the lines of a language file's raw bytes over `catalogue`, in file
// order; returns how many lines were applied.
int apply_language_bytes(Catalogue& catalogue, std::string_view bytes);

// Applies the language file `file` over `catalogue`; the error names the file
// and the reason when it cannot be read.
[[nodiscard]] std::expected<void, std::string> apply_language_file(
    Catalogue& catalogue, const std::filesystem::path& file);

// The language in effect after loading, and a reading problem if there was one.
struct CatalogueLoad {
    std::string language_name;  // "English" when the chosen language has no file
    std::string error;          // non-empty when a language file could not be read
};

// Name of the language used when the chosen one has no file.
inline constexpr std::string_view kEnglish = "English";

// Resets `catalogue` to the built-in texts, then applies the file of
// `language_name` from `folders`, or English.lng when that file is missing.
[[nodiscard]] CatalogueLoad load_catalogue(Catalogue& catalogue, const LanguageFolders& folders,
                                           std::string_view language_name);

} // namespace tessaril
