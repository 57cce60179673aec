#pragma once
// The BACnet object table of an image: 16-byte object records in group order
// and the pool of their names.

#include "core/bank_image/bank_layout.h"
#include "core/compiler/meter_model.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaril::compiler {

// Where the table goes and how long its names may be.
struct ObjectTableShape {
    std::size_t slots;          // record slots: 2048, or 1024 with long names
    std::size_t name_limit;     // 16, or 32 with long names
    std::uint32_t pool_address; // device address of the name pool
};

// The shape of an object region at device address `region_address`.
ObjectTableShape object_region_shape(std::uint32_t region_address, bool long_names);

class ObjectTable {
public:
    explicit ObjectTable(const ObjectTableShape& shape);

    // Adds the next record, counted in `group` (None for a device command object);
    // its name, `prefix` then `name` in 8-bit characters, is cut to the name limit
    // and put in the pool.
    void add(ObjectGroup group, std::uint32_t data_offset, std::uint16_t unit, std::uint32_t size,
             std::string_view prefix, std::string_view name);

    const std::vector<std::uint8_t>& records() const { return records_; } // every slot
    const std::vector<std::uint8_t>& pool() const { return pool_; }       // the whole pool
    // Records of groups 1 to 4 (index 0 to 3).
    const std::array<std::uint32_t, kGroupCount>& group_counts() const { return group_counts_; }
    std::uint32_t objects_in_groups() const;

private:
    ObjectTableShape shape_;
    std::vector<std::uint8_t> records_;
    std::vector<std::uint8_t> pool_;
    std::size_t count_ = 0;
    std::size_t pool_used_ = 1; // byte 0 is the empty name
    std::array<std::uint32_t, kGroupCount> group_counts_{};
};

// Names of the four device command objects, instance 0 to 3 (8-bit characters).
using CommandNames = std::array<std::string, kCommandObjectCount>;

// The command object names of the newer images for device instance `instance`.
CommandNames device_command_names(std::int64_t instance, bool long_names);

// The fixed command object names of the first-generation and MS/TP images.
CommandNames fixed_command_names();

// Fills a table with the objects of `model`: groups 1 to 4, meters in model
// order (wired, then wireless), then the four command objects.
ObjectTable build_object_table(const MeterModel& model, const ObjectTableShape& shape,
                               const CommandNames& commands);

// The records `build_object_table` will create, device command objects included.
std::size_t object_record_count(const MeterModel& model);

// The name pool bytes those records will take (byte 0 included).
std::size_t name_pool_bytes(const MeterModel& model, std::size_t name_limit,
                            const CommandNames& commands);

// An object name the device would end early at a zero byte.
struct ZeroByteName {
    std::string node;      // the meter's description (UTF-8)
    std::string name;      // the object's name cut to the name limit (UTF-8), as the EDE file names it
    char32_t character{};  // its first character stored as a zero byte
};

// The objects of `model` whose name, cut to `name_limit`, holds a character the
// device stores as a zero byte.
std::vector<ZeroByteName> zero_byte_names(const MeterModel& model, std::size_t name_limit);

} // namespace tessaril::compiler
