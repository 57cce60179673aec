/*
 * Parses integer text into 64-bit and 32-bit values and refuses anything that does not fit the
 * form. The form is an optional sign, then an optional "$" or "0x" hexadecimal prefix, then
 * digits. The magnitude is parsed unsigned and the sign is applied afterwards, so the most
 * negative value can be reached.
 */
#include "core/common/integer_text.h"

#include <charconv>
#include <limits>

namespace tessaril {

std::optional<std::int64_t> parse_int64(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // The prefix must follow the sign, so "-$80" gives -128 while "$-80" is refused.
    if (text.starts_with('$')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    // from_chars accepts neither a sign nor blanks here, so what is left must be digits only.
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        // max + 1 lets "-9223372036854775808" through; 0 - magnitude wraps in unsigned arithmetic
        // and converts to the minimum.
        if (magnitude > max + 1)
            return std::nullopt;
        return static_cast<std::int64_t>(0 - magnitude);
    }
    if (magnitude > max)
        return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

std::optional<std::int32_t> parse_int32(std::string_view text)
{
    const auto value = parse_int64(text);
    // The range is checked on the 64-bit value, so "2147483648" is refused rather than wrapped.
    if (!value || *value < std::numeric_limits<std::int32_t>::min()
        || *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::int32_t int32_or(std::string_view text, std::int32_t fallback)
{
    return parse_int32(text).value_or(fallback);
}

} // namespace tessaril
