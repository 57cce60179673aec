#pragma once
// Bounds-checked reading of bank image parts into listings, for the inspector.
// A part that points outside the image is reported as an ImageFault.

#include "core/bank_image/image_field.h"
#include "core/bank_image/listing.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessaril::compiler {

// An image whose content contradicts its layout (a pointer past its end, say).
struct ImageFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Bytes = std::span<const std::uint8_t>;

// Runs `work`; an ImageFault it throws comes out with `file` named in front.
template <typename Work>
auto in_image(std::string_view file, Work work)
{
    try {
        return work();
    } catch (const ImageFault& fault) {
        throw ImageFault(std::string(file) + ": " + fault.what());
    }
}

// The offset within a block of `size` bytes that `address` points at, where the
// block's addresses count from `base`; `what` names the pointer in the fault.
std::size_t address_to_offset(std::uint64_t address, std::uint32_t base, std::size_t size,
                              const char* what);

// The numeric value of `field` placed at `base`.
std::uint64_t read_number(Bytes image, const Field& field, std::size_t base = 0);

// Every field of `fields` placed at `base`, by name.
Listing read_fields(Bytes image, std::span<const Field> fields, std::size_t base = 0);

// A settings block's fields and whether its byte sum is right.
Listing read_settings_block(Bytes block, std::span<const Field> fields, bool& sum_correct);

// A node block's records.
struct NodeBlockPlace {
    Bytes block;             // the whole block (or file) the addresses point into
    std::uint32_t base;      // added to every address inside the block
    std::size_t first_node;  // offset of the first node record within `block`
    std::size_t node_count;
};

// The number of node records in a block whose first record is at `first_node`
// and whose records end at `records_end` (0 when they are empty).
std::size_t count_node_records(Bytes block, std::uint32_t base, std::size_t first_node,
                               std::size_t records_end);

// Where a node record and its variable records lie within their block.
struct NodeRecordAt {
    std::size_t offset;                 // of the node record
    std::vector<std::size_t> variables; // of each of its variable records
};

// Every node record of `place` with its variable records.
std::vector<NodeRecordAt> locate_node_records(const NodeBlockPlace& place);

// The plain-text VIF of the variable record at `offset` in reading order, as
// 8-bit characters (the block stores it last character first).
std::string plain_text_vif(Bytes block, std::uint32_t base, std::size_t offset);

// The node records of a block, each with its variable records.
Listing read_node_records(const NodeBlockPlace& place);

// Object records and their names.
struct ObjectTablePlace {
    Bytes records;                // the record slots
    Bytes pool;                   // the name pool
    std::uint32_t pool_address;   // device address of the pool's first byte
    std::optional<std::array<std::uint32_t, 4>> group_counts;
    std::optional<std::size_t> record_count; // else: the records up to the first empty slot
    // Where names that no record points at start after the records' names (the
    // command object names of the MS/TP image), so the last name can hold zero bytes.
    std::optional<std::uint32_t> unpointed_names = {};
};

// One object record with its name (8-bit characters).
struct ObjectRecord {
    std::uint32_t data_offset = 0;
    std::uint16_t unit = 0;
    std::uint32_t size = 0;
    bool command = false;
    std::string name;
};

// The object records of `place`: `record_count` of them, or those up to the first
// empty slot. A name runs up to its zero byte, or up to the next record's name
// when that starts further on (a name may hold zero bytes).
std::vector<ObjectRecord> read_object_table(const ObjectTablePlace& place);

Listing read_object_records(const ObjectTablePlace& place);

// The entries of a broadcast table block that are not all zero.
Listing read_broadcast_table(Bytes block);

// The entries of the wireless meter table that are not all zero (keys not shown).
Listing read_wireless_meters(Bytes table);

} // namespace tessaril::compiler
