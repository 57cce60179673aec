#pragma once
// The dotted IPv4 address rule: exactly four parts separated by ".", each an
// integer 0 to 255 (decimal, or hexadecimal with "$" / "0x").

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaril {

enum class QuadBlanks {
    Kept,    // blanks are part of the text and make a part fail
    Trimmed, // blanks around the whole text and around each part are ignored
};

// The four part texts of a.b.c.d: the first three end at a ".", the fourth is the
// whole rest (so an extra dot stays in it). Nothing when a "." is missing.
[[nodiscard]] std::optional<std::array<std::string, 4>> split_dotted_quad(
    std::string_view text, QuadBlanks blanks = QuadBlanks::Kept);

// The four octets of a.b.c.d, or nothing when the text breaks the rule.
[[nodiscard]] std::optional<std::array<std::uint8_t, 4>> parse_dotted_quad(
    std::string_view text, QuadBlanks blanks = QuadBlanks::Kept);

// The text a.b.c.d of four octets, first octet first.
std::string dotted_quad_text(const std::array<std::uint8_t, 4>& octets);

// Whether `text` is a number 0 to 255, as one octet edit of an address.
bool is_octet(std::string_view text);

} // namespace tessaril
