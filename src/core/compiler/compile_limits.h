#pragma once
// The limits of the converter's tables. A configuration that exceeds one is
// refused as a whole, so no image that would overrun a table is ever produced.

#include "core/compiler/meter_model.h"
#include "core/compiler/object_table.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaril::compiler {

// What the images of one kind hold.
struct ImageCapacity {
    ObjectTableShape objects;
    CommandNames commands;
    bool block_limits;    // node blocks of fixed size, node count and wireless meter table (newer images)
    bool trailer;         // the wired node block ends with a trailer
};

// The exact texts shown when a node block is larger than the converter holds.
inline constexpr std::string_view kTooManyWiredVariables = "Error!!! Too many varaibles selected for M-Bus";
inline constexpr std::string_view kTooManyWirelessVariables =
    "Error!!! Too many varaibles selected for wM-Bus";

// One message per limit `model` exceeds in images of `capacity`, each naming the
// limit and the count; empty when everything fits.
[[nodiscard]] std::vector<std::string> limit_violations(
    const MeterModel& model, const ImageCapacity& capacity);

// The message for a broadcast table of `rows` entries when it holds fewer.
[[nodiscard]] std::optional<std::string> broadcast_violation(std::size_t rows);

} // namespace tessaril::compiler
