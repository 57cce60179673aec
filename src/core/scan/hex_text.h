#pragma once
// Bytes written as hexadecimal text, as frames appear in files, logs and the
// simulator's meter descriptions.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaril {

// The bytes of `text`: pairs of hexadecimal digits (either case), with any
// whitespace between bytes. The error names the first offending character.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, std::string> parse_hex_bytes(
    std::string_view text);

// `bytes` as upper-case hexadecimal pairs joined by `separator`.
[[nodiscard]] std::string hex_bytes_text(std::span<const std::uint8_t> bytes,
                                         std::string_view separator = " ");

} // namespace tessaril
