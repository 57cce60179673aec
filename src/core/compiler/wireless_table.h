#pragma once
// The wireless meter table of bank3.bin: one 32-byte entry per wireless meter,
// in the order of their node records.

#include "core/bank_image/image_reading.h"
#include "core/compiler/meter_model.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tessaril::compiler {

// The table bytes of `entries`; entries past the last are zero.
std::vector<std::uint8_t> wireless_table_bytes(std::span<const WirelessMeterEntry> entries);

// The first `count` entries of a table.
std::vector<WirelessMeterEntry> read_wireless_table(Bytes table, std::size_t count);

} // namespace tessaril::compiler
