#pragma once
// The broadcast table block: the BBMD peers of BACnet_BDT.xml as the converter
// stores them.

#include "core/mbus_network/bdt_file.h"

#include <array>
#include <cstdint>

namespace tessaril::compiler {

using BroadcastBlock = std::array<std::uint8_t, 120>;

// The block of `entries` (the first ten rows of BACnet_BDT.xml), in file order;
// entries not present, or not rows, are zero.
BroadcastBlock broadcast_block(const BdtEntries& entries);

} // namespace tessaril::compiler
