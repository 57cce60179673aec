/*
 * Splits a dotted IPv4 text into four part strings, checks each as an integer from 0 to 255
 * through parse_int32, and formats octets back into text. In Trimmed mode only spaces and tabs are
 * removed, around the whole text and around each part, before the check.
 */
#include "core/common/dotted_quad.h"

#include "core/common/integer_text.h"

namespace tessaril {
namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

std::optional<std::array<std::string, 4>> split_dotted_quad(std::string_view text,
                                                           QuadBlanks blanks)
{
    const bool trim = blanks == QuadBlanks::Trimmed;
    std::array<std::string, 4> parts;
    std::string_view rest = trim ? trimmed(text) : text;
    // Only three dots are looked for; with "1.2.3.4.5" the fourth part is "4.5", which is_octet
    // then rejects.
    for (std::size_t i = 0; i < 3; ++i) {
        const auto dot = rest.find('.');
        if (dot == std::string_view::npos)
            return std::nullopt;
        const auto part = rest.substr(0, dot);
        parts[i] = trim ? trimmed(part) : part;
        rest = rest.substr(dot + 1);
        if (trim)
            rest = trimmed(rest);
    }
    parts[3] = rest;
    return parts;
}

bool is_octet(std::string_view text)
{
    const auto value = parse_int32(text);
    return value && *value >= 0 && *value <= 255;
}

std::optional<std::array<std::uint8_t, 4>> parse_dotted_quad(std::string_view text,
                                                            QuadBlanks blanks)
{
    const auto parts = split_dotted_quad(text, blanks);
    if (!parts)
        return std::nullopt;
    std::array<std::uint8_t, 4> octets{};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!is_octet((*parts)[i]))
            return std::nullopt;
        // This second parse cannot fail, since is_octet has just accepted the same text.
        octets[i] = static_cast<std::uint8_t>(*parse_int32((*parts)[i]));
    }
    return octets;
}

std::string dotted_quad_text(const std::array<std::uint8_t, 4>& octets)
{
    std::string text;
    for (const auto octet : octets) {
        if (!text.empty())
            text += '.';
        // std::to_string of a uint8_t prints the number, not a character, because the octet is
        // promoted to an integer.
        text += std::to_string(octet);
    }
    return text;
}

} // namespace tessaril
