#pragma once
// Reading a remembered IPv4 address into the four octet edits.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tessaril {

// The four octet texts of a dotted address, blanks around the address and each
// part removed; nothing when a "." is missing or a part is not a number 0 to 255.
std::optional<std::array<std::string, 4>> Valid_IP(std::string_view IP);

} // namespace tessaril
