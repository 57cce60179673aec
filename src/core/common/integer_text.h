#pragma once
// The one parser for integers typed as text: an optional sign, then decimal
// digits, or "$" / "0x" followed by hexadecimal digits, with no blanks.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessaril {

// The value of `text`, or nothing when it is not an integer in the signed 32-bit range.
[[nodiscard]] std::optional<std::int32_t> parse_int32(std::string_view text);

// The value of `text`, or nothing when it is not an integer in the signed 64-bit range
// (storage numbers and tariffs).
[[nodiscard]] std::optional<std::int64_t> parse_int64(std::string_view text);

// `parse_int32`, or `fallback` when the text is not an integer (values read from files).
std::int32_t int32_or(std::string_view text, std::int32_t fallback);

} // namespace tessaril
