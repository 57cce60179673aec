#pragma once
// Addresses of the broadcast table as the device stores them.

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaril {

// The dotted text a.b.c.d as the number a*2^24 + b*2^16 + c*2^8 + d; 0 when the
// text is not four numbers 0 to 255.
std::uint32_t ip_address_number(std::string_view dotted);

// The dotted text of a number stored by ip_address_number.
std::string ip_address_text(std::uint32_t number);

} // namespace tessaril
