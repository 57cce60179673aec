/*
 * Converts bytes to hexadecimal text and back. Parsing holds one pending digit until its pair
 * completes, and formatting writes upper-case pairs.
 */
#include "core/scan/hex_text.h"

namespace tessaril {
namespace {

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

std::expected<std::vector<std::uint8_t>, std::string> parse_hex_bytes(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    // Each byte takes two digits, so half the text length is an upper bound on the byte count.
    bytes.reserve(text.size() / 2);
    // The high nibble of a byte that is waiting for its second digit, or -1 when no digit is
    // pending.
    int high = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Whitespace may stand only between whole bytes: "0A ff" gives 0A FF, but "A B" fails with
        // a lone digit before column 2.
        if (is_blank(c)) {
            if (high >= 0)
                return std::unexpected("a lone hexadecimal digit before column " +
                                       std::to_string(i + 1));
            continue;
        }
        const int digit = hex_digit(c);
        if (digit < 0)
            return std::unexpected(std::string("\"") + c + "\" at column " +
                                   std::to_string(i + 1) + " is not a hexadecimal digit");
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0)
        return std::unexpected(std::string("a lone hexadecimal digit at the end"));
    return bytes;
}

std::string hex_bytes_text(std::span<const std::uint8_t> bytes, std::string_view separator)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            out += separator;
        // The high nibble comes first: 0x3C gives "3" and then "C".
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0x0F];
    }
    return out;
}

} // namespace tessaril
