/*
 * Converts text among UTF-8, UTF-16, code points, Windows-1252 and the device's low-byte form.
 * Every UTF-8 reader decodes through next_code_point via for_each_code_point, and every writer
 * encodes through append_utf8. Malformed input or out-of-range values become U+FFFD instead of
 * failing. utf8_to_low_bytes and low_bytes_to_utf8 are paired, so bytes read from a device image
 * come back the same after a round trip.
 */
#include "core/common/text_codec.h"

#include <array>
#include <cstdint>

namespace tessaril {
namespace {

// Code points of the bytes 0x80..0x9F in Windows-1252; the five unassigned bytes
// map to the C1 control of the same value, as Windows converts them.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t kReplacement = 0xFFFD;

// Picks one to four bytes by range, e.g. U+00E9 becomes 0xC3 0xA9. Surrogates are not checked
// here; each caller has already replaced them or cannot produce them.
void append_utf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one code point at `pos` and advances past it; malformed input gives
// U+FFFD and advances by one byte.
char32_t next_code_point(std::string_view s, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(s[pos]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++pos;
        return kReplacement;
    }
    // The sequence would run past the end, e.g. "\xC3" alone: pos 0 plus extra 1 reaches size 1.
    if (pos + extra >= s.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto c = static_cast<unsigned char>(s[pos + i]);
        // Advancing by one byte lets the next byte be decoded anew, so "\xC3A" gives U+FFFD then
        // 'A'.
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past U+10FFFF. Since pos already moved past
    // the whole sequence, "\xC0\x80" (value 0, below 0x80) yields a single U+FFFD.
    constexpr std::array<char32_t, 4> kMinimum = {0, 0x80, 0x800, 0x10000};
    pos += extra + 1;
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

template <typename Sink>
void for_each_code_point(std::string_view utf8, Sink sink)
{
    for (std::size_t pos = 0; pos < utf8.size();)
        sink(next_code_point(utf8, pos));
}

char cp1252_byte(char32_t cp)
{
    // Bytes 0x00 to 0x7F and 0xA0 to 0xFF equal their code point. In 0x80 to 0x9F only the table's
    // entries match, so U+0081 gives 0x81 but U+0080 gives '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (std::size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] == cp)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::string cp1252_to_utf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Only bytes 0x80 to 0x9F go through the table, e.g. 0x80 becomes U+20AC in three UTF-8
        // bytes.
        append_utf8(out, b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b);
    }
    return out;
}

std::string utf8_to_cp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for_each_code_point(utf8, [&](char32_t cp) { out += cp1252_byte(cp); });
    return out;
}

std::u16string utf8_to_utf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for_each_code_point(utf8, [&](char32_t cp) {
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // Example: U+1F600 leaves 0xF600, giving units 0xD83D and 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 | (cp >> 10));
            out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
        }
    });
    return out;
}

std::u32string utf8_to_code_points(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    for_each_code_point(utf8, [&](char32_t cp) { out += cp; });
    return out;
}

std::string code_points_to_utf8(std::u32string_view points)
{
    std::string out;
    out.reserve(points.size());
    for (const char32_t cp : points)
        append_utf8(out, cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? kReplacement : cp);
    return out;
}

std::string utf16_to_utf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00
            && utf16[i + 1] <= 0xDFFF) {
            append_utf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            append_utf8(out, kReplacement);
        } else {
            append_utf8(out, u);
        }
    }
    return out;
}

std::string utf8_to_low_bytes(std::string_view utf8)
{
    std::string out;
    // A character beyond U+FFFF gives two bytes, one per surrogate half.
    for (const char16_t unit : utf8_to_utf16(utf8))
        out += static_cast<char>(unit & 0xFF);
    return out;
}

std::string low_bytes_to_utf8(std::string_view bytes)
{
    std::u16string units;
    for (const char b : bytes) {
        const auto code = static_cast<unsigned char>(b);
        // Zero becomes U+0100, whose low byte is zero, so utf8_to_low_bytes gives the zero back.
        units += code == 0 ? u'\u0100' : static_cast<char16_t>(code);
    }
    return utf16_to_utf8(units);
}

std::string utf8_prefix(std::string_view utf8, std::size_t units)
{
    const auto all = utf8_to_utf16(utf8);
    // Text that fits is returned as given, malformed bytes included. A cut between surrogate
    // halves leaves a high half alone, which utf16_to_utf8 turns into U+FFFD.
    return all.size() <= units ? std::string(utf8) : utf16_to_utf8(all.substr(0, units));
}

std::size_t utf16_length(std::string_view utf8)
{
    // Builds the whole UTF-16 string to count it; a character beyond U+FFFF counts as two.
    return utf8_to_utf16(utf8).size();
}

} // namespace tessaril
