/*
 * Checks and renders names for the EDE file and the device by decoding UTF-8 into code points and
 * scanning them. Display helpers pass text through shown so that control characters become
 * visible. device_form mimics the device by keeping the low byte of each UTF-16 unit and reading
 * it as ISO 8859-1 up to a zero byte; differing_published_forms pairs it with a Windows-1252 round
 * trip.
 */
#include "core/common/published_text.h"

#include "core/common/text_codec.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace tessaril {
namespace {

constexpr char32_t kFieldSeparator = U';';

bool is_control(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// `points` for a reader: a C0 control or DEL as its control picture, a C1
// control as the replacement character.
std::string shown(std::u32string_view points)
{
    std::u32string visible;
    for (const char32_t c : points) {
        // A C0 control maps to its picture by offset, e.g. U+000D to U+240D; DEL needs its own
        // case because its picture is U+2421, not 0x2400 + 0x7F.
        if (c < 0x20)
            visible += 0x2400 + c;
        else if (c == 0x7F)
            visible += U'\u2421';
        else if (is_control(c))
            visible += U'\uFFFD';
        else
            visible += c;
    }
    return code_points_to_utf8(visible);
}

// 8-bit text read as ISO 8859-1, up to its first zero byte.
std::u32string latin1_points(std::string_view bytes)
{
    std::u32string points;
    // With no zero byte, find gives npos and substr keeps every byte.
    for (const char b : bytes.substr(0, bytes.find('\0')))
        points += static_cast<unsigned char>(b);
    return points;
}

} // namespace

std::optional<char32_t> field_breaking_character(std::string_view utf8)
{
    for (const char32_t c : utf8_to_code_points(utf8))
        if (c == kFieldSeparator || is_control(c))
            return c;
    return std::nullopt;
}

std::string character_name(char32_t character)
{
    if (character == kFieldSeparator)
        return "';'";
    char name[16];
    // %04X pads to four digits but writes more when needed, e.g. "U+1F600"; 16 bytes hold any
    // 32-bit value.
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
    return name;
}

std::string visible_text(std::string_view utf8)
{
    return shown(utf8_to_code_points(utf8));
}

std::optional<char32_t> zero_byte_character(std::string_view utf8)
{
    for (const char32_t c : utf8_to_code_points(utf8)) {
        const bool one_unit = c < 0x10000;
        // A surrogate half's low byte is that of its 10-bit part, since 0xD800 and 0xDC00 end in
        // 0x00. Example: U+1F600 gives beyond 0xF600, low part 0x200, low byte 0, so it is
        // returned.
        const char32_t beyond = c - 0x10000; // split into the surrogate halves 0xD800 + high, 0xDC00 + low
        if (one_unit ? (c & 0xFF) == 0 : ((beyond >> 10) & 0xFF) == 0 || (beyond & 0xFF) == 0)
            return c;
    }
    return std::nullopt;
}

std::string device_form(std::string_view name)
{
    return shown(latin1_points(utf8_to_low_bytes(name)));
}

std::optional<PublishedForms> differing_published_forms(std::string_view name)
{
    const auto points = utf8_to_code_points(name);
    if (std::ranges::all_of(points, [](char32_t c) { return c <= 0xFF; }))
        return std::nullopt;
    // Example: U+03A9 has low byte 0xA9, so the device shows "©", while Windows-1252 lacks it and
    // the EDE form is "?".
    return PublishedForms{device_form(name),
                          shown(utf8_to_code_points(cp1252_to_utf8(utf8_to_cp1252(name))))};
}

} // namespace tessaril
