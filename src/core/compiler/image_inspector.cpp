/*
 * Lists the contents of a bank image file. inspect_image reads the file; for bank2.bin or
 * bank2_ESP32.bin it also reads the bank1 sibling in the same folder, whose settings give the
 * object group counts. inspect_image_bytes finds the image kind in kImageKinds by file name and by
 * size or layout, then runs that kind's inspect function on an Inspector, which collects keyed
 * Listing entries. A layout fault is thrown as ImageFault and returned as an error naming the
 * file.
 */
#include "core/compiler/image_inspector.h"

#include "core/common/safe_file.h"
#include "core/compiler/bank_layout.h"
#include "core/compiler/image_reading.h"
#include "core/compiler/settings_layout.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace tessaril::compiler {
namespace {

namespace fs = std::filesystem;
using GroupCounts = std::array<std::uint32_t, 4>;

constexpr std::uint32_t kFirstGenerationMark = 250000; // first field of the legacy settings block

// The state of one inspection: the image, the optional sibling settings image, and the result the
// inspect functions add to.
struct Inspector {
    Bytes image;
    std::optional<Bytes> settings_image;
    Inspection result;

    void add(std::string key, Listing value) { result.listing.add(std::move(key), std::move(value)); }

    // byte_sums_correct is ANDed with each settings block's outcome, so once any block's sums
    // fail, it stays false.
    Listing settings(Bytes block, std::span<const Field> fields)
    {
        bool correct = true;
        auto list = read_settings_block(block, fields, correct);
        result.byte_sums_correct = result.byte_sums_correct && correct;
        return list;
    }
};

GroupCounts counts_at(Bytes image, const Field (&fields)[4], std::size_t base = 0)
{
    GroupCounts counts{};
    for (std::size_t g = 0; g < counts.size(); ++g)
        counts[g] = static_cast<std::uint32_t>(read_number(image, fields[g], base));
    return counts;
}

GroupCounts newer_counts(Bytes settings_block)
{
    using namespace settings;
    return counts_at(settings_block, {kGroup1Count, kGroup2Count, kGroup3Count, kGroup4Count});
}

GroupCounts legacy_counts(Bytes bank1)
{
    using namespace legacy_settings;
    return counts_at(bank1, {kGroup1Count, kGroup2Count, kGroup3Count, kGroup4Count});
}

// The object region of a newer image: record slots and name pool by name mode,
// told apart by where the first record's name lies.
Listing object_region(Bytes region, std::uint32_t address, std::optional<GroupCounts> counts,
                      std::size_t& name_limit)
{
    // The name pool is passed below as starting right after the record slots. A first name address
    // below the end of kObjectSlotsShortNames records is therefore taken to mean the slots end
    // earlier, which is the long-name layout.
    const auto first_name = read_number(region, object_record::kNameAddress);
    const bool long_names = first_name < address + kObjectSlotsShortNames * kObjectRecordSize;
    const std::size_t slots = long_names ? kObjectSlotsLongNames : kObjectSlotsShortNames;
    name_limit = long_names ? kLongNameLimit : kShortNameLimit;
    const std::size_t records = slots * kObjectRecordSize;
    return read_object_records({region.first(records), region.subspan(records, kNamePoolLength),
                                static_cast<std::uint32_t>(address + records), counts, std::nullopt});
}

Listing wired_block(Bytes block, std::uint32_t base)
{
    auto list = Listing::object();
    list.add("header", read_fields(block, {{wired_header::kMarker, wired_header::kFirstNode,
                                            wired_header::kTrailer, wired_header::kReserved}}));
    // The trailer's device address becomes an offset within the block, relative to base. Node
    // records are counted from just after the header up to that offset.
    const auto trailer = address_to_offset(read_number(block, wired_header::kTrailer), base, block.size(), "trailer");
    const auto count = count_node_records(block, base, wired_header::kSize, trailer);
    list.add("nodes", read_node_records({block, base, wired_header::kSize, count}));
    list.add("trailer", read_fields(block, wired_trailer::kFields, trailer));
    return list;
}

Listing wireless_block(Bytes block)
{
    // The first record's first variable offset points just past the node records, so dividing it
    // by the record size counts them. An offset of three record sizes gives three nodes.
    const auto count = read_number(block, node_record::kFirstVariable) / node_record::kSize;
    return read_node_records({block, 0, 0, static_cast<std::size_t>(count)});
}

Bytes region_of(Bytes image, const Region& region)
{
    return image.subspan(region.offset, region.length);
}

void inspect_bank3(Inspector& in)
{
    const auto settings_block = region_of(in.image, bank3::kSettings);
    in.add("settings", in.settings(settings_block, settings::kFields));
    // object_region sets limit as an out value, so limit is only listed after the call.
    std::size_t limit = 0;
    auto objects = object_region(region_of(in.image, bank3::kObjects), bank3::kObjects.device_address,
                                 newer_counts(settings_block), limit);
    in.add("name_limit", Listing::number(limit));
    in.add("objects", std::move(objects));
    in.add("wired_nodes", wired_block(region_of(in.image, bank3::kWiredBlock), bank3::kWiredBase));
    in.add("wireless_nodes", wireless_block(region_of(in.image, bank3::kWirelessBlock)));
    in.add("wireless_meters", read_wireless_meters(region_of(in.image, bank3::kWirelessTable)));
    in.add("broadcast_table", read_broadcast_table(region_of(in.image, bank3::kBroadcast)));
}

void inspect_bank1_esp32(Inspector& in)
{
    in.add("settings", in.settings(in.image, settings::kFields));
}

void inspect_bank2_esp32(Inspector& in)
{
    // Group counts come from the sibling bank1_ESP32.bin only when it has exactly the settings
    // length; otherwise the objects are read without counts.
    std::optional<GroupCounts> counts;
    if (in.settings_image && in.settings_image->size() == esp32::kSettingsLength)
        counts = newer_counts(*in.settings_image);
    std::size_t limit = 0;
    auto objects = object_region(region_of(in.image, esp32::kObjects), esp32::kObjects.device_address,
                                 counts, limit);
    in.add("name_limit", Listing::number(limit));
    in.add("objects", std::move(objects));
    in.add("wired_nodes", wired_block(region_of(in.image, esp32::kWiredBlock), esp32::kWiredBase));
    in.add("broadcast_table", read_broadcast_table(region_of(in.image, esp32::kBroadcast)));
}

void inspect_first_generation_bank1(Inspector& in)
{
    using namespace first_generation;
    in.add("settings", in.settings(in.image.first(kSettingsBlockLength), legacy_settings::kFields));
    in.add("header", read_fields(in.image, {{header::kMarker, header::kFirstNode, header::kTrailer}}));
    const auto trailer = address_to_offset(read_number(in.image, header::kTrailer), 0, in.image.size(), "trailer");
    const auto count = count_node_records(in.image, 0, kFirstNodeOffset, trailer);
    in.add("nodes", read_node_records({in.image, 0, kFirstNodeOffset, count}));
    // The trailer is listed only when it lies wholly inside the image; the nodes before it are
    // listed either way.
    if (in.image.size() >= trailer + trailer::kSize)
        in.add("trailer", read_fields(in.image, trailer::kFields, trailer));
}

void inspect_first_generation_bank2(Inspector& in)
{
    using namespace first_generation;
    // The accepted bank2 lengths tell the name modes apart: the long-name length selects the
    // long-name slots and limit, and the other length selects the short ones.
    const bool long_names = in.image.size() == kBank2LengthLongNames;
    const std::size_t records = (long_names ? kObjectSlotsLongNames : kObjectSlotsShortNames)
                                * kObjectRecordSize;
    std::optional<GroupCounts> counts;
    // The sibling bank1.bin supplies counts only when it holds a whole legacy settings block whose
    // first field is kFirstGenerationMark.
    if (in.settings_image && in.settings_image->size() >= kSettingsBlockLength
        && read_number(*in.settings_image, legacy_settings::kFixed0) == kFirstGenerationMark)
        counts = legacy_counts(*in.settings_image);
    in.add("name_limit", Listing::number(long_names ? kLongNameLimit : kShortNameLimit));
    in.add("objects", read_object_records({in.image.first(records), in.image.subspan(records),
                                           static_cast<std::uint32_t>(kBank2Address + records),
                                           counts, std::nullopt}));
}

void inspect_mstp_bank1(Inspector& in)
{
    in.add("header", read_fields(in.image, {{mstp::kFirstNode, mstp::kObjectTable, mstp::kSettingsTail}}));
    const auto table = static_cast<std::size_t>(read_number(in.image, mstp::kObjectTable));
    const auto tail = static_cast<std::size_t>(read_number(in.image, mstp::kSettingsTail));
    // The header offsets must be in order, leave room for the name pool between them, and end
    // inside the image; otherwise ImageFault stops the inspection.
    if (table > tail || tail - table < kNamePoolLength || tail > in.image.size())
        throw ImageFault("the object table and settings tail offsets do not fit the image");
    const auto count = count_node_records(in.image, 0, mstp::kFirstNodeOffset, table);
    in.add("nodes", read_node_records({in.image, 0, mstp::kFirstNodeOffset, count}));
    // The object records fill the space from the table start to the name pool, which ends at the
    // settings tail; their count is that space divided by the record size.
    const std::size_t records = tail - table - kNamePoolLength;
    std::optional<GroupCounts> counts;
    // The tail is read only when it lies wholly inside the image. Without it, the objects are read
    // without group counts and no settings_tail entry is added.
    if (in.image.size() >= tail + mstp_tail::kSize)
        counts = counts_at(in.image,
                           {mstp_tail::kGroup1Count, mstp_tail::kGroup2Count, mstp_tail::kGroup3Count,
                            mstp_tail::kGroup4Count},
                           tail);
    in.add("objects", read_object_records({in.image.subspan(table, records),
                                           in.image.subspan(table + records, kNamePoolLength),
                                           static_cast<std::uint32_t>(mstp::kImageAddress + table + records),
                                           counts, records / kObjectRecordSize}));
    if (counts)
        in.add("settings_tail", read_fields(in.image, mstp_tail::kFields, tail));
}

// A known file name, the description listed for it, a test on the bytes, and the function that
// lists them.
struct ImageKind {
    std::string_view file_name;
    std::string_view description;
    std::function<bool(Bytes)> matches;
    void (*inspect)(Inspector&);
};

// An MS/TP image identifies itself by storing its own first-node offset in its header.
bool mstp_image(Bytes image)
{
    return image.size() >= mstp::kFirstNodeOffset && read_number(image, mstp::kFirstNode) == mstp::kFirstNodeOffset;
}

// A first-generation bank1.bin starts with the legacy settings block, whose first field holds
// kFirstGenerationMark.
bool first_generation_bank1(Bytes image)
{
    return image.size() >= first_generation::kFirstNodeOffset
           && read_number(image, legacy_settings::kFixed0) == kFirstGenerationMark;
}

// Kinds are tried in this order and the first match wins. bank1.bin has two entries, so the
// first-generation test runs before the MS/TP one.
const ImageKind kImageKinds[] = {
    {kBank3File, "Q618 device image", [](Bytes b) { return b.size() == bank3::kLength; }, inspect_bank3},
    {kBank1Esp32File, "ESP32 device settings", [](Bytes b) { return b.size() == esp32::kSettingsLength; },
     inspect_bank1_esp32},
    {kBank2Esp32File, "ESP32 device objects and meters", [](Bytes b) { return b.size() == esp32::kLength; },
     inspect_bank2_esp32},
    {kBank1File, "first-generation device settings and meters", first_generation_bank1,
     inspect_first_generation_bank1},
    {kBank1File, "MS/TP serial device image", mstp_image, inspect_mstp_bank1},
    {kBank2File, "first-generation device objects",
     [](Bytes b) {
         return b.size() == first_generation::kBank2LengthShortNames
                || b.size() == first_generation::kBank2LengthLongNames;
     },
     inspect_first_generation_bank2},
};

// Compares byte by byte, ignoring ASCII letter case; strings of different lengths never match. The
// cast to unsigned char keeps tolower defined for bytes above 127.
bool same_name(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::expected<Inspection, std::string> inspect_image_bytes(std::string_view file_name, Bytes bytes,
                                                           std::optional<Bytes> settings_image)
{
    bool name_known = false;
    for (const auto& kind : kImageKinds) {
        if (!same_name(file_name, kind.file_name))
            continue;
        // name_known separates an unknown file name from a known name whose bytes fit none of its
        // kinds, and the two cases get different messages.
        name_known = true;
        if (!kind.matches(bytes))
            continue;
        Inspector in{bytes, settings_image, {}};
        in.add("file", Listing::text(std::string(kind.file_name)));
        in.add("image", Listing::text(std::string(kind.description)));
        in.add("size", Listing::number(bytes.size()));
        try {
            kind.inspect(in);
        } catch (const ImageFault& fault) {
            return std::unexpected(std::string(file_name) + ": " + fault.what());
        }
        return std::move(in.result);
    }
    if (!name_known)
        return std::unexpected(std::string(file_name)
                               + ": not a bank image name (bank1.bin, bank2.bin, bank3.bin, "
                                 "bank1_ESP32.bin or bank2_ESP32.bin)");
    return std::unexpected(std::string(file_name) + ": " + std::to_string(bytes.size())
                           + " bytes is not the size or layout of that bank image");
}

std::expected<Inspection, std::string> inspect_image(const fs::path& file)
{
    const auto bytes = read_whole_file(file);
    if (!bytes)
        return std::unexpected(bytes.error());
    const std::string name = file.filename().string();
    const auto as_bytes = [](const std::string& s) {
        return Bytes(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    };
    std::optional<std::string> sibling;
    // Only the bank2 files read a sibling; if it cannot be read, the inspection goes on without
    // group counts.
    if (same_name(name, kBank2File) || same_name(name, kBank2Esp32File)) {
        const auto sibling_name = same_name(name, kBank2File) ? kBank1File : kBank1Esp32File;
        if (auto read = read_whole_file(file.parent_path() / sibling_name))
            sibling = std::move(*read);
    }
    auto result = inspect_image_bytes(name, as_bytes(*bytes),
                                      sibling ? std::optional<Bytes>(as_bytes(*sibling)) : std::nullopt);
    if (!result)
        return std::unexpected(file.string() + ": " + result.error().substr(name.size() + 2));
    return result;
}

} // namespace tessaril::compiler
