/*
 * Turns raw image bytes into Listing trees for display. Fixed-width fields are sliced and decoded
 * according to their kind, and the node, variable, object, broadcast and wireless-meter tables are
 * walked record by record at multiples of their record size. Addresses stored inside a block
 * become block offsets by subtracting the block's base address. A slice or address that falls
 * outside its block raises ImageFault instead of reading past it. Node records must be counted
 * first with count_node_records, which finds where the first node's variables begin.
 */
#include "core/compiler/image_reading.h"

#include "core/common/byte_reader.h"
#include "core/common/text_codec.h"
#include "core/compiler/bank_layout.h"
#include "core/compiler/byte_sum.h"
#include "core/compiler/object_group.h"

#include <algorithm>
#include <cstdio>

namespace tessaril::compiler {
namespace {

Bytes slice(Bytes image, std::size_t offset, std::size_t width)
{
    // Seeks first and then takes, so either an offset past the end or a width running past the end
    // gives an empty result. That becomes an ImageFault naming the half-open byte range and the
    // image size.
    ByteReader reader(image);
    const auto bytes = reader.seek(offset) ? reader.take(width) : std::nullopt;
    if (!bytes)
        throw ImageFault("bytes " + std::to_string(offset) + " to " + std::to_string(offset + width)
                         + " lie past the end of the image (" + std::to_string(image.size())
                         + " bytes)");
    return *bytes;
}

// 8-bit text: each byte stands for the character of the same code.
std::string text_of_bytes(Bytes bytes)
{
    std::u16string units;
    // Each byte is widened to one UTF-16 unit. A byte such as 0xE9 becomes U+00E9 and then two
    // UTF-8 bytes.
    for (const auto b : bytes)
        units += static_cast<char16_t>(b);
    return utf16_to_utf8(units);
}

std::string zero_ended_text(Bytes bytes)
{
    // When no zero byte exists, `end` is the span's end, so the whole span becomes text.
    const auto end = std::ranges::find(bytes, std::uint8_t{0});
    return text_of_bytes(bytes.first(static_cast<std::size_t>(end - bytes.begin())));
}

std::string hex_bytes(Bytes bytes)
{
    std::string out;
    for (const auto b : bytes) {
        char text[4];
        // Two upper-case hex digits plus the terminator fit in `text`. For example, {0x0A, 0xFF}
        // gives "0A FF".
        std::snprintf(text, sizeof text, "%02X", b);
        if (!out.empty())
            out += ' ';
        out += text;
    }
    return out;
}

std::string dotted(Bytes octets)
{
    std::string out;
    for (const auto b : octets) {
        if (!out.empty())
            out += '.';
        out += std::to_string(b);
    }
    return out;
}

std::string dotted_number(std::uint32_t number)
{
    const std::array<std::uint8_t, 4> octets{static_cast<std::uint8_t>(number >> 24),
                                             static_cast<std::uint8_t>(number >> 16),
                                             static_cast<std::uint8_t>(number >> 8),
                                             static_cast<std::uint8_t>(number)};
    return dotted(octets);
}

Listing field_value(Bytes image, const Field& field, std::size_t base)
{
    // Slicing up front makes every kind, including the numeric ones, throw on a field that
    // overruns the image.
    const auto bytes = slice(image, base + field.offset, field.width);
    switch (field.kind) {
    case FieldKind::Number:
    // Both kinds go through read_number, which picks big- or little-endian from the field kind.
    case FieldKind::BigEndian: return Listing::number(read_number(image, field, base));
    case FieldKind::Address: return Listing::number(read_number(image, field, base), true);
    case FieldKind::Octets: return Listing::text(dotted(bytes));
    case FieldKind::Text: return Listing::text(zero_ended_text(bytes));
    case FieldKind::Bytes: return Listing::text(hex_bytes(bytes));
    }
    // Reached only for a kind value outside the listed enumerators, which yields empty text.
    return Listing::text({});
}

bool all_zero(Bytes bytes)
{
    return std::ranges::all_of(bytes, [](std::uint8_t b) { return b == 0; });
}


Listing variable_records(Bytes block, std::uint32_t base, std::size_t first, std::size_t count)
{
    using namespace variable_record;
    auto list = Listing::array();
    for (std::size_t j = 0; j < count; ++j) {
        // Record `j` starts at `first + j * kSize`, so the variable records of one node must be
        // contiguous.
        const std::size_t at_offset = first + j * kSize;
        auto v = read_fields(block, kFields, at_offset);
        const auto length = read_number(block, kLenVifAscii, at_offset);
        std::string vif;
        // A zero length means no plain-text VIF, and no address is resolved for it.
        if (length != 0) {
            const auto where = address_to_offset(read_number(block, kAddressVifAscii, at_offset),
                                                 base, block.size(), "plain-text VIF");
            const auto bytes = slice(block, where, length);
            // The stored bytes are reversed before decoding, so the last stored byte becomes the
            // first character.
            std::vector<std::uint8_t> forward(bytes.rbegin(), bytes.rend());
            vif = text_of_bytes(forward);
        }
        v.add("VIF_ASCII", Listing::text(vif));
        list.push(std::move(v));
    }
    return list;
}

// The group, BACnet type and instance of record `index` given the group counts.
void add_group(Listing& record, std::size_t index, bool command,
               const std::optional<std::array<std::uint32_t, 4>>& counts)
{
    // Without group counts, only the record's command flag decides between "command" and
    // "unknown", and no type or instance is added.
    if (!counts) {
        record.add("group", Listing::text(command ? "command" : "unknown"));
        return;
    }
    std::size_t start = 0;
    // Groups occupy consecutive index ranges in order. With counts {3,2,0,1}, index 4 is past
    // group 1 (end 3) but before group 2's end of 5, so it is group 2, instance 1. Index 6 is past
    // the last end of 6, so it is a command with instance 0.
    for (int g = 0; g < kGroupCount; ++g) {
        const std::size_t end = start + (*counts)[g];
        if (index < end) {
            record.add("group", Listing::number(g + 1));
            record.add("type", Listing::number(bacnet_object_type(static_cast<ObjectGroup>(g + 1))));
            record.add("instance", Listing::number(index - start));
            return;
        }
        start = end;
    }
    record.add("group", Listing::text("command"));
    record.add("type", Listing::number(kCommandObjectType));
    record.add("instance", Listing::number(index - start));
}

std::string pool_name(const ObjectTablePlace& place, std::uint64_t address)
{
    const auto offset = address_to_offset(address, place.pool_address, place.pool.size(), "object name");
    // The offset is clamped to the pool size. An address exactly at the pool's end therefore
    // yields an empty name.
    return zero_ended_text(place.pool.subspan(std::min(offset, place.pool.size())));
}

} // namespace

std::size_t address_to_offset(std::uint64_t address, std::uint32_t base, std::size_t size,
                              const char* what)
{
    // `address - base == size` is accepted, so an address one past the block's last byte maps to
    // offset `size`.
    if (address < base || address - base > size)
        throw ImageFault(std::string(what) + " address " + std::to_string(address)
                         + " lies outside its block");
    return static_cast<std::size_t>(address - base);
}

std::uint64_t read_number(Bytes image, const Field& field, std::size_t base)
{
    ByteReader reader(slice(image, base + field.offset, field.width));
    // The reader is limited to the field's own bytes. A reader that returns no value gives 0.
    const auto value = field.kind == FieldKind::BigEndian ? reader.be(field.width) : reader.le(field.width);
    return value.value_or(0);
}

Listing read_fields(Bytes image, std::span<const Field> fields, std::size_t base)
{
    auto list = Listing::object();
    for (const auto& field : fields)
        list.add(std::string(field.name), field_value(image, field, base));
    return list;
}

Listing read_settings_block(Bytes block, std::span<const Field> fields, bool& sum_correct)
{
    // The out-parameter is set before any field is read, so it holds the seal result even if a
    // later field read throws.
    sum_correct = settings_block_sealed(block);
    auto list = read_fields(block, fields);
    // The sum covers only the bytes before the stored byte-sum field.
    list.add("byte_sum_computed", Listing::number(byte_sum(block.first(kByteSumOffset))));
    list.add("byte_sum_correct", Listing::boolean(sum_correct));
    return list;
}

std::size_t count_node_records(Bytes block, std::uint32_t base, std::size_t first_node,
                               std::size_t records_end)
{
    // `records_end` is used only to detect an empty node area.
    if (records_end <= first_node)
        return 0;
    const auto first_variable = address_to_offset(
        read_number(block, node_record::kFirstVariable, first_node), base, block.size(), "variable record");
    // The first node's first variable must lie a whole number of node records after `first_node`.
    // With a record size of 16 and the first variable 48 bytes past `first_node`, the count is 3.
    if (first_variable < first_node || (first_variable - first_node) % node_record::kSize != 0)
        throw ImageFault("the first node record does not point just past the node records");
    return (first_variable - first_node) / node_record::kSize;
}

Listing read_node_records(const NodeBlockPlace& place)
{
    using namespace node_record;
    auto list = Listing::array();
    for (std::size_t i = 0; i < place.node_count; ++i) {
        const std::size_t at_offset = place.first_node + i * kSize;
        auto node = read_fields(place.block, kFields, at_offset);
        // Each node's own first-variable address is resolved, so nodes may point to variable runs
        // anywhere inside the block.
        const auto first = address_to_offset(read_number(place.block, kFirstVariable, at_offset),
                                             place.base, place.block.size(), "variable record");
        node.add("variables", variable_records(place.block, place.base, first,
                                               read_number(place.block, kVariableCount, at_offset)));
        list.push(std::move(node));
    }
    return list;
}

Listing read_object_records(const ObjectTablePlace& place)
{
    using namespace object_record;
    auto list = Listing::array();
    const std::size_t slots = place.records.size() / kObjectRecordSize;
    // A known record count is read exactly, even if some records are all zeros. Otherwise every
    // whole slot in `place.records` is a candidate, and the first all-zero record ends the table.
    for (std::size_t i = 0; i < place.record_count.value_or(slots); ++i) {
        const std::size_t at_offset = i * kObjectRecordSize;
        if (!place.record_count && all_zero(slice(place.records, at_offset, kObjectRecordSize)))
            break;
        const bool command = read_number(place.records, kCommandFlag, at_offset) == 1;
        auto record = Listing::object();
        record.add("index", Listing::number(i));
        // `i` is the record's position in the table, which add_group maps to a group and instance.
        add_group(record, i, command, place.group_counts);
        for (const auto& field : {kDataOffset, kUnit, kSize, kCommandFlag, kNameAddress})
            record.add(std::string(field.name), field_value(place.records, field, at_offset));
        record.add("name", Listing::text(pool_name(place, read_number(place.records, kNameAddress, at_offset))));
        list.push(std::move(record));
    }
    return list;
}

Listing read_broadcast_table(Bytes block)
{
    using namespace broadcast_entry;
    auto list = Listing::array();
    for (std::size_t i = 0; i < kBroadcastEntryLimit; ++i) {
        const std::size_t at_offset = i * kSize;
        // Empty slots are skipped rather than ending the walk, so `index` keeps each entry's slot
        // position. The block must hold all kBroadcastEntryLimit slots, or slice throws.
        if (all_zero(slice(block, at_offset, kSize)))
            continue;
        auto entry = Listing::object();
        entry.add("index", Listing::number(i));
        entry.add("Enable", Listing::number(read_number(block, kEnable, at_offset)));
        entry.add("Port", Listing::number(read_number(block, kPort, at_offset)));
        entry.add("IP_Address", Listing::text(dotted_number(static_cast<std::uint32_t>(
                                    read_number(block, kIpAddress, at_offset)))));
        entry.add("SubNet_Mask", Listing::text(dotted_number(static_cast<std::uint32_t>(
                                     read_number(block, kSubnetMask, at_offset)))));
        list.push(std::move(entry));
    }
    return list;
}

Listing read_wireless_meters(Bytes table)
{
    using namespace wireless_entry;
    auto list = Listing::array();
    for (std::size_t i = 0; i < kWirelessMeterLimit; ++i) {
        const std::size_t at_offset = i * kSize;
        // As with the broadcast table, zero slots are skipped and `index` is the slot number. A
        // table shorter than kWirelessMeterLimit entries throws.
        if (all_zero(slice(table, at_offset, kSize)))
            continue;
        auto entry = Listing::object();
        entry.add("index", Listing::number(i));
        for (const auto& field : {kManId, kAddress, kVersion, kDeviceType, kKeyEnabled})
            entry.add(std::string(field.name), field_value(table, field, at_offset));
        list.push(std::move(entry));
    }
    return list;
}

} // namespace tessaril::compiler
