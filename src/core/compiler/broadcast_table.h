#pragma once
// The broadcast table block: the BBMD peers of BACnet_BDT.xml as the converter
// stores them.

#include "core/compiler/configuration_input.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tessaril::compiler {

using BroadcastBlock = std::array<std::uint8_t, 120>;

// A dotted address a.b.c.d as the number a*2^24 + b*2^16 + c*2^8 + d; 0 when the
// text is not four numbers 0 to 255.
std::uint32_t dotted_address_number(std::string_view text);

// The block of the first ten `rows`, in file order; entries not present are zero.
BroadcastBlock broadcast_block(std::span<const BroadcastRow> rows);

} // namespace tessaril::compiler
