#pragma once
// Node blocks: the node records, variable records and plain-text VIF bytes the
// converter polls its meters by, with the header and trailer of each image kind.

#include "core/bank_image/image_reading.h"
#include "core/compiler/meter_line.h"
#include "core/compiler/meter_model.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tessaril::compiler {

// Appends the node records of `meters`, then all their variable records, then
// their plain-text VIF bytes (last character first) to `block`. Every address
// written is `base` plus the offset within `block`.
void append_node_records(std::vector<std::uint8_t>& block, std::span<const TMBus_Nodo> meters,
                         std::uint32_t base);

// The bytes `append_node_records` adds for `meters`.
std::size_t node_records_size(std::span<const TMBus_Nodo> meters);

// The wired node block of the newer images at base `base`: header, records and,
// when `line` is given, the trailer. Not cut to the device's limit.
std::vector<std::uint8_t> wired_node_block(std::span<const TMBus_Nodo> meters, std::uint32_t base,
                                           const std::optional<MeterLine>& line);

// The wireless node block of bank3.bin: records only, addresses from its start.
std::vector<std::uint8_t> wireless_node_block(std::span<const TMBus_Nodo> meters);

// The meters whose records `place` holds, read back: every field of their node
// and variable records, the data offsets and the plain-text VIF bytes. Groups,
// data sizes, descriptions and names are not in the records and stay empty.
// An ImageFault when a record lies outside the block or holds a data-field code
// that no dimension gives.
std::vector<TMBus_Nodo> read_meters(const NodeBlockPlace& place);

// The size of the wired node block of the newer images.
std::size_t wired_node_block_size(std::span<const TMBus_Nodo> meters, bool with_trailer);

} // namespace tessaril::compiler
