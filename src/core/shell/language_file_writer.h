#pragma once
// Writing catalogue entries as a language file, the form translators start from.

#include "core/shell/language_file.h"

#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace tessaril {

// The bytes of a language file (UTF-8 with a byte-order mark, CRLF lines) that sets
// `entries`, headed by `title` as a comment line. Texts with blanks at either end
// are kept by pilcrows. The error names the first entry that no language-file line
// can carry (a line break, a pilcrow or the comment mark in its text).
[[nodiscard]] std::expected<std::string, std::string> language_file_text(
    std::span<const LanguageEntry> entries, std::string_view title);

} // namespace tessaril
