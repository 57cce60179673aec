#pragma once
// Ordering serial port names for the port list.

#include <string_view>

namespace tessaril {

// Whether port `a` comes before port `b`: by the name's letters, then by its
// trailing number as a number (COM2 before COM10, ttyS1 before ttyUSB0).
bool port_name_less(std::string_view a, std::string_view b);

} // namespace tessaril
