#pragma once
// The BACnet object groups of a compiled configuration, and which group and how
// many data bytes each variable takes.

#include "core/mbus_network/network_records.h"
#include "core/mbus_network/object_kind.h"

#include <cstdint>

namespace tessaril::compiler {

// Groups in the order their records stand in the object table.
enum class ObjectGroup : std::uint8_t {
    None = 0,            // no object; the variable still has its record and data offset
    AnalogInput = 1,     // BACnet type 0, 4 bytes
    DateTime = 2,        // BACnet type 44, 8 bytes
    PositiveInteger = 3, // BACnet type 48, 4 bytes
    CharacterString = 4, // BACnet type 40, `Length` bytes
};
inline constexpr int kGroupCount = 4;

// The BACnet object type of the device command objects.
inline constexpr std::uint16_t kCommandObjectType = 14;

// Which images a classification is for: the newer images (bank3.bin, ESP32), or
// the first-generation and MS/TP serial images, which group `VIFE` differently.
enum class ImageGeneration : std::uint8_t { Newer, Legacy };

// The group of one of `node`'s variables in images of `generation`.
ObjectGroup classify_variable(const TVariabile& variable, const TNodo& node, ImageGeneration generation);

// The group of an object of `kind` (None for no object).
ObjectGroup group_of(ObjectKind kind);

// The data bytes a variable of `group` takes (`length` for character strings).
std::uint32_t data_size(ObjectGroup group, std::uint8_t length);

// The BACnet object type of the objects of `group` (not None).
std::uint16_t bacnet_object_type(ObjectGroup group);

} // namespace tessaril::compiler
