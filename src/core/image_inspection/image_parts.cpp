/*
 * Finds where each part lies in an image of a known kind and fills an ImageParts with byte spans.
 * The spans cover settings blocks, object records, the name pool and its device address, wired and
 * wireless node blocks with their trailer offsets, and the group counts where the image holds
 * them. locate_parts sets the kind and dispatches to one locator per kind. Locators that read
 * offsets from the image check them and throw ImageFault when they do not fit. Bank2 images carry
 * no group counts of their own; the inspector takes them from the settings image beside them.
 */
#include "core/image_inspection/image_parts.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/settings_layout.h"
#include "core/compiler/object_table.h"

#include <algorithm>
#include <string>

namespace tessaril::compiler {
namespace {

GroupCounts counts_at(Bytes image, const Field (&fields)[4], std::size_t base = 0)
{
    GroupCounts counts{};
    // Each count is read at its field's offset plus base, so the same fields work inside a block
    // that starts elsewhere.
    for (std::size_t g = 0; g < counts.size(); ++g)
        counts[g] = static_cast<std::uint32_t>(read_number(image, fields[g], base));
    return counts;
}

Bytes region_of(Bytes image, const Region& region)
{
    // subspan requires the region to lie inside the image.
    return image.subspan(region.offset, region.length);
}

ObjectTablePlace table_place(Bytes records, Bytes pool, std::uint32_t pool_address)
{
    return {records, pool, pool_address, std::nullopt, std::nullopt};
}

// The object region of a newer image: record slots and name pool by name mode,
// told apart by where the first record's name lies.
void locate_object_region(ImageParts& parts, Bytes region, std::uint32_t address)
{
    // This is the device address of the first record's name. A name below the address where the
    // short-name pool would start can only lie in the long-name pool, so the image is read in
    // long-name mode.
    const auto first_name = read_number(region, object_record::kNameAddress);
    const bool long_names = first_name < address + kObjectSlotsShortNames * kObjectRecordSize;
    const std::size_t records = (long_names ? kObjectSlotsLongNames : kObjectSlotsShortNames) * kObjectRecordSize;
    parts.long_names = long_names;
    // The pool starts right after the record slots, both in bytes and in device address.
    parts.objects = table_place(region.first(records), region.subspan(records, kNamePoolLength),
                                static_cast<std::uint32_t>(address + records));
}

NodeBlockPart wired_block(Bytes block, std::uint32_t base)
{
    // The trailer's device address becomes an offset within the block. Node records are counted
    // from the end of the header up to the trailer.
    const auto trailer = address_to_offset(read_number(block, wired_header::kTrailer), base, block.size(), "trailer");
    return {{block, base, wired_header::kSize, count_node_records(block, base, wired_header::kSize, trailer)},
            trailer};
}

NodeBlockPart wireless_block(Bytes block)
{
    const auto first_variable = read_number(block, node_record::kFirstVariable);
    // The block starts directly with node records. The first record's first-variable offset marks
    // where they end, so a value of 3 * node_record::kSize gives three nodes.
    if (first_variable % node_record::kSize != 0 || first_variable > block.size())
        throw ImageFault("the wireless node block does not start with whole node records");
    return {{block, 0, 0, static_cast<std::size_t>(first_variable / node_record::kSize)}, std::nullopt};
}

void locate_bank3(ImageParts& parts, Bytes image)
{
    parts.settings = region_of(image, bank3::kSettings);
    locate_object_region(parts, region_of(image, bank3::kObjects), bank3::kObjects.device_address);
    // bank3 holds its own settings block, which is set just above, so the counts come from inside
    // the image.
    parts.objects->group_counts = settings_group_counts(*parts.settings);
    parts.wired = wired_block(region_of(image, bank3::kWiredBlock), bank3::kWiredBase);
    parts.wireless = wireless_block(region_of(image, bank3::kWirelessBlock));
    parts.wireless_table = region_of(image, bank3::kWirelessTable);
    parts.broadcast = region_of(image, bank3::kBroadcast);
}

void locate_bank2_esp32(ImageParts& parts, Bytes image)
{
    locate_object_region(parts, region_of(image, esp32::kObjects), esp32::kObjects.device_address);
    parts.wired = wired_block(region_of(image, esp32::kWiredBlock), esp32::kWiredBase);
    parts.broadcast = region_of(image, esp32::kBroadcast);
}

void locate_first_generation_bank1(ImageParts& parts, Bytes image)
{
    using namespace first_generation;
    parts.legacy_settings = image.first(kSettingsBlockLength);
    // Nodes start at kFirstNodeOffset, with offsets measured from image start (base 0), and run up
    // to the trailer.
    const auto trailer = address_to_offset(read_number(image, header::kTrailer), 0, image.size(), "trailer");
    parts.wired = NodeBlockPart{{image, 0, kFirstNodeOffset, count_node_records(image, 0, kFirstNodeOffset, trailer)},
                                trailer};
}

void locate_first_generation_bank2(ImageParts& parts, Bytes image)
{
    using namespace first_generation;
    // The name mode is told apart by image length alone.
    const bool long_names = image.size() == kBank2LengthLongNames;
    const std::size_t records = (long_names ? kObjectSlotsLongNames : kObjectSlotsShortNames) * kObjectRecordSize;
    parts.long_names = long_names;
    // The name pool is all of the image after the records.
    parts.objects = table_place(image.first(records), image.subspan(records),
                                static_cast<std::uint32_t>(kBank2Address + records));
}

// The MS/TP image keeps the names of its command objects, whose records it leaves
// out, after the names of the other objects.
std::optional<std::uint32_t> command_names_address(const ObjectTablePlace& place)
{
    // Each fixed command name is followed by a zero byte, and the pool is searched for that joined
    // sequence.
    std::string names;
    for (const auto& name : fixed_command_names())
        names.append(name).push_back('\0');
    // find_end takes the last match in the pool; no match means no unpointed names.
    const auto found = std::ranges::find_end(place.pool, names);
    if (found.empty())
        return std::nullopt;
    return static_cast<std::uint32_t>(place.pool_address + (found.begin() - place.pool.begin()));
}

void locate_mstp_bank1(ImageParts& parts, Bytes image)
{
    const auto table = static_cast<std::size_t>(read_number(image, mstp::kObjectTable));
    const auto tail = static_cast<std::size_t>(read_number(image, mstp::kSettingsTail));
    // Requires, in order: the table is past the node records, it does not pass the tail, there is
    // room for a full name pool between them, and the tail lies inside the image.
    if (table < mstp::kFirstNodeOffset || table > tail || tail - table < kNamePoolLength || tail > image.size())
        throw ImageFault("the object table and settings tail offsets do not fit the image");
    // The records fill the gap between the table and the pool, and the pool ends at the tail.
    const std::size_t records = tail - table - kNamePoolLength;
    if (records % kObjectRecordSize != 0)
        throw ImageFault("the object table does not hold whole object records");
    // Node records run from kFirstNodeOffset up to the object table.
    parts.wired = NodeBlockPart{
        {image, 0, mstp::kFirstNodeOffset, count_node_records(image, 0, mstp::kFirstNodeOffset, table)},
        std::nullopt};
    parts.objects = table_place(image.subspan(table, records), image.subspan(table + records, kNamePoolLength),
                                static_cast<std::uint32_t>(mstp::kImageAddress + table + records));
    parts.objects->record_count = records / kObjectRecordSize;
    parts.objects->unpointed_names = command_names_address(*parts.objects);
    // Tail fields and group counts are set only when the whole tail fits. A shorter image leaves
    // both unset.
    if (image.size() >= tail + mstp_tail::kSize) {
        parts.mstp_tail = tail;
        parts.objects->group_counts = counts_at(image,
                                                {mstp_tail::kGroup1Count, mstp_tail::kGroup2Count,
                                                 mstp_tail::kGroup3Count, mstp_tail::kGroup4Count},
                                                tail);
    }
}

} // namespace

GroupCounts settings_group_counts(Bytes settings_block)
{
    using namespace settings;
    // The four group count fields sit at the same place in every settings block.
    return counts_at(settings_block, {kGroup1Count, kGroup2Count, kGroup3Count, kGroup4Count});
}

GroupCounts legacy_group_counts(Bytes legacy_block)
{
    using namespace legacy_settings;
    return counts_at(legacy_block, {kGroup1Count, kGroup2Count, kGroup3Count, kGroup4Count});
}

ImageParts locate_parts(ImageKind kind, Bytes image)
{
    ImageParts parts;
    parts.kind = kind;
    switch (kind) {
    case ImageKind::Bank3: locate_bank3(parts, image); break;
    // The whole Bank1Esp32 image is the settings block.
    case ImageKind::Bank1Esp32: parts.settings = image; break;
    case ImageKind::Bank2Esp32: locate_bank2_esp32(parts, image); break;
    case ImageKind::FirstGenerationBank1: locate_first_generation_bank1(parts, image); break;
    case ImageKind::MstpBank1: locate_mstp_bank1(parts, image); break;
    case ImageKind::FirstGenerationBank2: locate_first_generation_bank2(parts, image); break;
    }
    return parts;
}

} // namespace tessaril::compiler
