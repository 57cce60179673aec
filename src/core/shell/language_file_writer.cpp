/*
 * Builds a language file's text in memory: a UTF-8 mark, two comment lines, a blank line, then one
 * CRLF-ended STR line per entry in the given order. Entries are checked as they are written, so
 * the first one that cannot be carried stops the build and no partial text is returned.
 */
#include "core/shell/language_file_writer.h"

#include "core/common/blank_text.h"

namespace tessaril {
namespace {

using namespace language_marks;

// A line break would split the entry's line, and a pilcrow or the comment mark inside the text
// would change what a reader takes as its value.
bool writable(std::string_view text)
{
    return text.find_first_of("\r\n") == std::string_view::npos
           && text.find(kPilcrow) == std::string_view::npos
           && text.find(kCommentMark) == std::string_view::npos;
}

// The value as written after "=": pilcrows at both ends when reading would trim it.
std::string line_value(std::string_view text)
{
    // "ab" stays as it is, while " ab", "ab " and the empty text are wrapped in pilcrows so the
    // reader's trimming cannot drop anything.
    if (!text.empty() && !is_blank(text.front()) && !is_blank(text.back()))
        return std::string(text);
    return std::string(kPilcrow) + std::string(text) + std::string(kPilcrow);
}

} // namespace

std::expected<std::string, std::string> language_file_text(std::span<const LanguageEntry> entries,
                                                           std::string_view title)
{
    std::string out(kUtf8Mark);
    out += "; " + std::string(title) + "\r\n";
    out += "; STR<number> = <text>   /#/ starts a comment; a text between two "
           + std::string(kPilcrow) + " keeps its blanks\r\n\r\n";
    for (const auto& entry : entries) {
        if (!writable(entry.text))
            return std::unexpected("entry " + std::to_string(entry.number)
                                   + " holds a line break, a pilcrow or \"/#/\" and cannot be "
                                     "written to a language file");
        out += "STR" + std::to_string(entry.number) + " = " + line_value(entry.text) + "\r\n";
    }
    return out;
}

} // namespace tessaril
