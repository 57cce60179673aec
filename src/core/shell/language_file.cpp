/*
 * Loads a language file into the catalogue. The bytes are decoded to UTF-8 according to their
 * byte-order mark: UTF-8, UTF-16 little endian or UTF-16 big endian, and Windows-1252 when there
 * is no mark. The text is split into lines, and each line of the form STR<number> = <text>
 * replaces one entry. load_catalogue restores the defaults first, then looks the named language up
 * in the folders and falls back to the kEnglish file. A file that cannot be read leaves the
 * defaults in place, and its error is returned in the load.
 */
#include "core/shell/language_file.h"

#include "core/common/blank_text.h"
#include "core/common/integer_text.h"
#include "core/common/safe_file.h"
#include "core/common/text_codec.h"
#include "core/shell/plain_name.h"

#include <algorithm>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::string_view kLinePrefix = "STR";
using namespace language_marks;

std::string utf16_bytes_to_utf8(std::string_view bytes, bool big_endian)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // An odd byte at the end has no partner and is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // For example, little-endian bytes 0x41 0x00 give the unit 0x0041.
        units += static_cast<char16_t>(big_endian ? (first << 8) | second : (second << 8) | first);
    }
    return utf16_to_utf8(units);
}

// An entry number written in decimal digits, with an optional sign.
std::optional<int> entry_number(std::string_view text)
{
    // The sign is skipped only for the digit test; parse_int32 gets the whole text, so "-5" parses
    // and is then refused as negative, and a lone "+" is refused as empty.
    const auto digits = text.starts_with('-') || text.starts_with('+') ? text.substr(1) : text;
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const auto value = parse_int32(text);
    if (!value || *value < 0 || *value >= Catalogue::kSize)
        return std::nullopt;
    return *value;
}

template <typename Visit>
void for_each_line(std::string_view text, Visit visit)
{
    // A terminator at the very end leaves the text empty, so no empty last line is visited; "a\n"
    // visits only "a".
    while (!text.empty()) {
        // Splits at CRLF, a lone CR or a lone LF; "a\r\nb" visits "a", then "b".
        const auto end = text.find_first_of("\r\n");
        visit(text.substr(0, end));
        if (end == std::string_view::npos)
            return;
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
}

} // namespace

std::string decode_language_bytes(std::string_view bytes)
{
    if (bytes.starts_with(kUtf8Mark)) {
        // Malformed sequences become U+FFFD, so the catalogue only holds valid UTF-8.
        return utf16_to_utf8(utf8_to_utf16(bytes.substr(kUtf8Mark.size())));
    }
    if (bytes.starts_with(kUtf16LeMark))
        return utf16_bytes_to_utf8(bytes.substr(kUtf16LeMark.size()), false);
    if (bytes.starts_with(kUtf16BeMark))
        return utf16_bytes_to_utf8(bytes.substr(kUtf16BeMark.size()), true);
    return cp1252_to_utf8(bytes);
}

std::optional<LanguageEntry> parse_language_line(std::string_view line)
{
    line = trim_blanks(line);
    // The prefix test is case-sensitive, and lines without the prefix, comment lines among them,
    // are skipped.
    if (!line.starts_with(kLinePrefix))
        return std::nullopt;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    // The text between the prefix and '=' is the number; "STR 12 = Open" gives 12.
    const auto number =
        entry_number(trim_blanks(line.substr(kLinePrefix.size(), equals - kLinePrefix.size())));
    if (!number)
        return std::nullopt;
    auto value = trim_blanks(line.substr(equals + 1));
    // Everything from the comment mark on is dropped, and the blanks left before it are trimmed.
    if (const auto comment = value.find(kCommentMark); comment != std::string_view::npos)
        value = trim_blanks(value.substr(0, comment));
    // An empty value leaves the entry as it was.
    if (value.empty())
        return std::nullopt;
    // Trimming has already happened, so blanks between a leading pilcrow and a later one survive:
    // the value is kept from after the first mark up to the next.
    if (value.starts_with(kPilcrow))
        value.remove_prefix(kPilcrow.size());
    if (const auto pilcrow = value.find(kPilcrow); pilcrow != std::string_view::npos)
        value = value.substr(0, pilcrow);
    return LanguageEntry{*number, std::string(value)};
}

int apply_language_bytes(Catalogue& catalogue, std::string_view bytes)
{
    int applied = 0;
    for_each_line(decode_language_bytes(bytes), [&](std::string_view line) {
        // Every number that parses is in range, so each parsed line replaces its entry, and for a
        // repeated number the last line wins.
        if (auto entry = parse_language_line(line);
            entry && catalogue.replace(entry->number, std::move(entry->text)))
            ++applied;
    });
    return applied;
}

std::expected<void, std::string> apply_language_file(Catalogue& catalogue, const fs::path& file)
{
    const auto bytes = read_whole_file(file);
    if (!bytes)
        return std::unexpected(bytes.error());
    apply_language_bytes(catalogue, *bytes);
    return {};
}

CatalogueLoad load_catalogue(Catalogue& catalogue, const LanguageFolders& folders,
                             std::string_view language_name)
{
    // Resetting first means entries this file leaves out carry no text from an earlier language.
    catalogue.reset_to_defaults();
    CatalogueLoad load{std::string(language_name), {}};
    // A language is a file name inside the language folders, never a path.
    auto file = is_plain_name(language_name) ? folders.find(load.language_name + ".lng")
                                             : std::nullopt;
    if (!file) {
        // The returned name tells the caller which language was loaded; when no English file
        // exists either, the defaults stand and no error is set.
        load.language_name = kEnglish;
        file = folders.find(load.language_name + ".lng");
        if (!file)
            return load;
    }
    if (const auto applied = apply_language_file(catalogue, *file); !applied)
        load.error = applied.error();
    return load;
}

} // namespace tessaril
