#pragma once
// The broadcast table block: the BBMD peers of BACnet_BDT.xml as the converter
// stores them.

#include "core/mbus_network/bdt_file.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tessaril::compiler {

using BroadcastBlock = std::array<std::uint8_t, 120>;

// The block of `entries` (the first ten rows of BACnet_BDT.xml), in file order;
// entries not present, or not rows, are zero.
BroadcastBlock broadcast_block(const BdtEntries& entries);

// The rows that give `block` again: one per entry up to the last entry that is
// not all zero, with Enable "Y" or "N", the addresses as dotted text, the port
// in decimal and no mnemonic (the block holds none).
std::vector<BdtRow> broadcast_rows(std::span<const std::uint8_t> block);

} // namespace tessaril::compiler
