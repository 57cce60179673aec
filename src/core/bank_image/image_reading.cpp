/*
 * Reads bank image parts into Listing trees for the inspector. Any offset or stored pointer that
 * reaches outside its span becomes an ImageFault. slice is the bounds check behind every field
 * read. address_to_offset turns device addresses stored in the image into offsets within a block.
 * Node blocks are read in two steps: locate_node_records finds the offsets, then read_node_records
 * lists their fields. Object tables first gather every name address, so each name's end can be
 * bounded by the next name's start.
 */
#include "core/bank_image/image_reading.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/byte_sum.h"
#include "core/bank_image/object_group.h"
#include "core/common/byte_reader.h"
#include "core/common/dotted_quad.h"
#include "core/common/text_codec.h"
#include "core/mbus_network/bdt_address.h"

#include <algorithm>
#include <cstdio>

namespace tessaril::compiler {
namespace {

// If either the seek or the take fails, the result is an ImageFault naming the range. For example,
// offset 2040 and width 8 in a 2044-byte image reports bytes 2040 to 2048.
Bytes slice(Bytes image, std::size_t offset, std::size_t width)
{
    ByteReader reader(image);
    const auto bytes = reader.seek(offset) ? reader.take(width) : std::nullopt;
    if (!bytes)
        throw ImageFault("bytes " + std::to_string(offset) + " to " + std::to_string(offset + width)
                         + " lie past the end of the image (" + std::to_string(image.size())
                         + " bytes)");
    return *bytes;
}

std::string text_of_bytes(Bytes bytes)
{
    // The bytes are viewed as chars so low_bytes_to_utf8 can convert the 8-bit characters to
    // UTF-8.
    return low_bytes_to_utf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string zero_ended_text(Bytes bytes)
{
    // When there is no zero byte, find returns the end and the whole field becomes text.
    const auto end = std::ranges::find(bytes, std::uint8_t{0});
    return text_of_bytes(bytes.first(static_cast<std::size_t>(end - bytes.begin())));
}

std::string hex_bytes(Bytes bytes)
{
    std::string out;
    for (const auto b : bytes) {
        // Two hex digits plus the terminator fit in four chars, so the bytes 0x0A and 0xFF give
        // "0A FF".
        char text[4];
        std::snprintf(text, sizeof text, "%02X", b);
        if (!out.empty())
            out += ' ';
        out += text;
    }
    return out;
}

std::string dotted(Bytes octets)
{
    // Indexes octets 0 to 3 directly, so the span must hold at least four bytes.
    return dotted_quad_text({octets[0], octets[1], octets[2], octets[3]});
}

Listing field_value(Bytes image, const Field& field, std::size_t base)
{
    // The slice is taken for every kind, so a field past the end faults even for the numeric kinds
    // that read again through read_number.
    const auto bytes = slice(image, base + field.offset, field.width);
    switch (field.kind) {
    case FieldKind::Number:
    case FieldKind::BigEndian: return Listing::number(read_number(image, field, base));
    // An Address is an ordinary number flagged to be shown in hexadecimal.
    case FieldKind::Address: return Listing::number(read_number(image, field, base), true);
    case FieldKind::Octets: return Listing::text(dotted(bytes));
    case FieldKind::Text: return Listing::text(zero_ended_text(bytes));
    case FieldKind::Bytes: return Listing::text(hex_bytes(bytes));
    }
    // Reached only with a FieldKind value outside the listed enumerators.
    return Listing::text({});
}

bool all_zero(Bytes bytes)
{
    return std::ranges::all_of(bytes, [](std::uint8_t b) { return b == 0; });
}

// Lists each variable record that locate_node_records found, with its fields and its plain-text
// VIF. The VIF arrives in reading order and is converted to UTF-8.
Listing variable_records(Bytes block, std::uint32_t base, const NodeRecordAt& node)
{
    auto list = Listing::array();
    for (const auto at_offset : node.variables) {
        auto v = read_fields(block, variable_record::kFields, at_offset);
        const auto vif = plain_text_vif(block, base, at_offset);
        v.add("VIF_ASCII", Listing::text(low_bytes_to_utf8(vif)));
        list.push(std::move(v));
    }
    return list;
}

// The group, BACnet type and instance of record `index` given the group counts.
void add_group(Listing& record, std::size_t index, bool command,
               const std::optional<std::array<std::uint32_t, 4>>& counts)
{
    // Without group counts an index cannot be mapped to a group, so only the command flag labels
    // the record.
    if (!counts) {
        record.add("group", Listing::text(command ? "command" : "unknown"));
        return;
    }
    // Groups take consecutive index ranges in order. With counts {3,2,0,4}, index 4 falls in group
    // 2 (start 3, end 5) as instance 1. Index 9 passes every group (the last end is 9), so it
    // becomes command instance 0.
    std::size_t start = 0;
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

// The name at `address`: up to its zero byte, or up to `next` (the start of the
// following name) when that lies further on.
std::string pool_name(const ObjectTablePlace& place, std::uint64_t address, std::optional<std::uint64_t> next)
{
    // An address equal to the pool's start means no name and yields empty text. read_object_table
    // likewise skips such addresses when looking for the next name.
    if (address == place.pool_address)
        return {};
    // The offset may equal the pool size, which leaves an empty rest and an empty name.
    const auto offset = address_to_offset(address, place.pool_address, place.pool.size(), "object name");
    const auto rest = place.pool.subspan(offset);
    auto length = static_cast<std::size_t>(std::ranges::find(rest, std::uint8_t{0}) - rest.begin());
    // The next name's start extends the length past an embedded zero only when it lies beyond this
    // name's terminator and within both the remaining pool and kLongNameLimit. For example,
    // address 100 with a zero at 104 (length 4) and the next name at 110 gives length 9.
    if (next && *next > address + length + 1 && *next - address - 1 <= std::min(rest.size(), kLongNameLimit))
        length = static_cast<std::size_t>(*next - address - 1);
    return std::string(reinterpret_cast<const char*>(rest.data()), length);
}

// The entries of a table of `limit` entries of `size` bytes that are not all
// zero, each listed with its index and what `add_fields` adds from its offset.
template <typename AddFields>
Listing non_empty_entries(Bytes table, std::size_t limit, std::size_t size, AddFields add_fields)
{
    auto list = Listing::array();
    for (std::size_t i = 0; i < limit; ++i) {
        const std::size_t at_offset = i * size;
        // Each slot is bounds-checked by slice, and an all-zero slot counts as empty. Indexes keep
        // the slot position, so gaps stay visible.
        if (all_zero(slice(table, at_offset, size)))
            continue;
        auto entry = Listing::object();
        entry.add("index", Listing::number(i));
        add_fields(entry, at_offset);
        list.push(std::move(entry));
    }
    return list;
}

} // namespace

std::size_t address_to_offset(std::uint64_t address, std::uint32_t base, std::size_t size,
                              const char* what)
{
    // The upper test accepts address - base == size. With base 0x1000 and size 16, address 0x1010
    // gives offset 16, one past the last byte.
    if (address < base || address - base > size)
        throw ImageFault(std::string(what) + " address " + std::to_string(address)
                         + " lies outside its block");
    return static_cast<std::size_t>(address - base);
}

std::uint64_t read_number(Bytes image, const Field& field, std::size_t base)
{
    ByteReader reader(slice(image, base + field.offset, field.width));
    // The slice has already faulted for a field past the end. A value the reader still cannot
    // produce reads as 0.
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
    // Checking the sum first also checks the block length, so a block of the wrong size throws
    // std::invalid_argument rather than ImageFault.
    sum_correct = settings_block_sealed(block);
    auto list = read_fields(block, fields);
    // Lists the computed sum beside the stored field, so a mismatch shows both values.
    list.add("byte_sum_computed", Listing::number(byte_sum(block.first(kByteSumOffset))));
    list.add("byte_sum_correct", Listing::boolean(sum_correct));
    return list;
}

std::size_t count_node_records(Bytes block, std::uint32_t base, std::size_t first_node,
                               std::size_t records_end)
{
    // records_end is used only for this emptiness test. The count itself comes from the first
    // record's pointer.
    if (records_end <= first_node)
        return 0;
    // Variable records must follow the node records directly, so the distance divided by kSize is
    // the count. For example, first_node 64 with the first variable at 64 + 3*kSize gives 3.
    const auto first_variable = address_to_offset(
        read_number(block, node_record::kFirstVariable, first_node), base, block.size(), "variable record");
    // Faults when the pointer lies before the first node or the gap is not a whole number of
    // records.
    if (first_variable < first_node || (first_variable - first_node) % node_record::kSize != 0)
        throw ImageFault("the first node record does not point just past the node records");
    return (first_variable - first_node) / node_record::kSize;
}

std::vector<NodeRecordAt> locate_node_records(const NodeBlockPlace& place)
{
    using namespace node_record;
    std::vector<NodeRecordAt> nodes;
    for (std::size_t i = 0; i < place.node_count; ++i) {
        NodeRecordAt node{place.first_node + i * kSize, {}};
        // The slice is discarded; it only makes a record running past the block fault before its
        // fields are read.
        slice(place.block, node.offset, kSize);
        auto next = address_to_offset(read_number(place.block, kFirstVariable, node.offset), place.base,
                                      place.block.size(), "variable record");
        // A node's variable records are contiguous from its first-variable pointer. Each is
        // bounds-checked before its offset is kept, so a count reaching past the block faults.
        for (auto count = read_number(place.block, kVariableCount, node.offset); count > 0; --count) {
            slice(place.block, next, variable_record::kSize);
            node.variables.push_back(next);
            next += variable_record::kSize;
        }
        nodes.push_back(std::move(node));
    }
    return nodes;
}

std::string plain_text_vif(Bytes block, std::uint32_t base, std::size_t offset)
{
    using namespace variable_record;
    const auto length = read_number(block, kLenVifAscii, offset);
    // A zero length means no VIF, and its address field is never read.
    if (length == 0)
        return {};
    const auto where = address_to_offset(read_number(block, kAddressVifAscii, offset), base, block.size(),
                                         "plain-text VIF");
    const auto bytes = slice(block, where, length);
    // The block stores the text last character first, so stored bytes "kV" read as "Vk".
    return std::string(bytes.rbegin(), bytes.rend());
}

Listing read_node_records(const NodeBlockPlace& place)
{
    auto list = Listing::array();
    for (const auto& at : locate_node_records(place)) {
        auto node = read_fields(place.block, node_record::kFields, at.offset);
        node.add("variables", variable_records(place.block, place.base, at));
        list.push(std::move(node));
    }
    return list;
}

std::vector<ObjectRecord> read_object_table(const ObjectTablePlace& place)
{
    using namespace object_record;
    // Counts only whole record slots; a trailing partial record is ignored.
    const std::size_t slots = place.records.size() / kObjectRecordSize;
    // A stored record count larger than the slots is clamped, so it cannot read past the records.
    const std::size_t count = std::min(place.record_count.value_or(slots), slots);
    std::vector<std::uint64_t> addresses;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at_offset = i * kObjectRecordSize;
        // Without a count the first all-zero slot ends the table. With a count, zero slots are
        // kept as records.
        if (!place.record_count && all_zero(slice(place.records, at_offset, kObjectRecordSize)))
            break;
        addresses.push_back(read_number(place.records, kNameAddress, at_offset));
    }
    std::vector<ObjectRecord> records;
    // A second pass is needed because each name's end depends on addresses later in the table.
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const std::size_t at_offset = i * kObjectRecordSize;
        // The next name is the first later address that is not the pool start. When there is none,
        // unpointed_names bounds the last name.
        const auto next = std::ranges::find_if(addresses.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                               addresses.end(), [&](std::uint64_t a) { return a != place.pool_address; });
        std::optional<std::uint64_t> next_name;
        if (next != addresses.end())
            next_name = *next;
        else if (place.unpointed_names)
            next_name = *place.unpointed_names;
        // The command flag counts as set only when it holds exactly 1.
        records.push_back({static_cast<std::uint32_t>(read_number(place.records, kDataOffset, at_offset)),
                           static_cast<std::uint16_t>(read_number(place.records, kUnit, at_offset)),
                           static_cast<std::uint32_t>(read_number(place.records, kSize, at_offset)),
                           read_number(place.records, kCommandFlag, at_offset) == 1,
                           pool_name(place, addresses[i], next_name)});
    }
    return records;
}

Listing read_object_records(const ObjectTablePlace& place)
{
    using namespace object_record;
    auto list = Listing::array();
    const auto records = read_object_table(place);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::size_t at_offset = i * kObjectRecordSize;
        auto record = Listing::object();
        record.add("index", Listing::number(i));
        add_group(record, i, records[i].command, place.group_counts);
        // The raw fields are read again from the record slot, so the listing shows stored values
        // next to the decoded name and group.
        for (const auto& field : {kDataOffset, kUnit, kSize, kCommandFlag, kNameAddress})
            record.add(std::string(field.name), field_value(place.records, field, at_offset));
        record.add("name", Listing::text(low_bytes_to_utf8(records[i].name)));
        list.push(std::move(record));
    }
    return list;
}

Listing read_broadcast_table(Bytes block)
{
    using namespace broadcast_entry;
    // The span is captured by value; the lambda lists each non-empty entry's enable flag, port,
    // address and mask.
    return non_empty_entries(block, kBroadcastEntryLimit, kSize, [block](Listing& entry, std::size_t at_offset) {
        entry.add("Enable", Listing::number(read_number(block, kEnable, at_offset)));
        entry.add("Port", Listing::number(read_number(block, kPort, at_offset)));
        entry.add("IP_Address", Listing::text(ip_address_text(static_cast<std::uint32_t>(
                                    read_number(block, kIpAddress, at_offset)))));
        entry.add("SubNet_Mask", Listing::text(ip_address_text(static_cast<std::uint32_t>(
                                     read_number(block, kSubnetMask, at_offset)))));
    });
}

Listing read_wireless_meters(Bytes table)
{
    using namespace wireless_entry;
    // Only these five fields are listed, so the other bytes of an entry are not shown.
    return non_empty_entries(table, kWirelessMeterLimit, kSize, [table](Listing& entry, std::size_t at_offset) {
        for (const auto& field : {kManId, kAddress, kVersion, kDeviceType, kKeyEnabled})
            entry.add(std::string(field.name), field_value(table, field, at_offset));
    });
}

} // namespace tessaril::compiler
