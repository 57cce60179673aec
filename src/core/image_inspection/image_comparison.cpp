/*
 * Compares two image byte strings part by part. layout_parts cuts the first image into named
 * half-open ranges by its recognised kind: fixed regions, settings blocks field by field with
 * their gaps named "unused bytes", and offsets located from the image's own tables. An image that
 * is not recognised, or an MS/TP image whose layout cannot be located, counts as one part named
 * "image". compare_images counts the differing bytes inside each part over the length both images
 * share and records the first one. A final entry covers any difference in length, and
 * difference_text turns one entry into a line of text.
 */
#include "core/image_inspection/image_comparison.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/image_kind.h"
#include "core/bank_image/settings_layout.h"
#include "core/image_inspection/image_parts.h"

#include <algorithm>
#include <cstdio>

namespace tessaril::compiler {
namespace {

// Byte range [start, end) of the image, named for the listing.
struct Part {
    std::string name;
    std::size_t start;
    std::size_t end;
};

using Parts = std::vector<Part>;

void add(Parts& parts, std::string name, std::size_t start, std::size_t end)
{
    // Empty or reversed ranges are dropped, so zero-length gaps and fields never appear.
    if (end > start)
        parts.push_back({std::move(name), start, end});
}

// A settings block at `base`, field by field; bytes no field covers are "unused".
void add_settings(Parts& parts, std::string_view block, std::size_t base, std::size_t length,
                  std::span<const Field> fields)
{
    // Offset within the block just past the furthest field seen so far. Fields at 0..4 and 6..8 in
    // a block of length 10 give: unused 4..6, the 6..8 field, and unused 8..10.
    std::size_t next = 0;
    const auto prefix = std::string(block) + " ";
    for (const auto& field : fields) {
        add(parts, prefix + "unused bytes", base + next, base + field.offset);
        add(parts, prefix + std::string(field.name), base + field.offset, base + field.end());
        // max keeps an overlapping field from moving next backwards and naming a covered byte as
        // unused.
        next = std::max(next, field.end());
    }
    add(parts, prefix + "unused bytes", base + next, base + length);
}

void add_regions(Parts& parts, std::initializer_list<Region> regions)
{
    for (const auto& region : regions)
        add(parts, std::string(region.name), region.offset, region.end());
}

Parts mstp_parts(const ImageParts& found, Bytes image)
{
    Parts parts;
    // The object table's offset comes from the image header. The records fill
    // found.objects->records, the name pool of fixed length follows them, and the settings tail
    // comes after the pool.
    const auto table = static_cast<std::size_t>(read_number(image, mstp::kObjectTable));
    const auto pool = table + found.objects->records.size();
    const auto tail = pool + kNamePoolLength;
    add(parts, "header", 0, mstp::kFirstNodeOffset);
    add(parts, "node records", mstp::kFirstNodeOffset, table);
    add(parts, "object records", table, pool);
    add(parts, "name pool", pool, tail);
    add_settings(parts, "settings tail", tail, mstp_tail::kSize, mstp_tail::kFields);
    // Anything past the full settings tail is named separately.
    add(parts, "bytes after the settings tail", tail + mstp_tail::kSize, image.size());
    return parts;
}

Parts layout_parts(std::string_view file_name, Bytes image)
{
    const auto kind = recognise_image(file_name, image);
    if (!kind)
        return {{"image", 0, image.size()}};
    Parts parts;
    switch (*kind) {
    case ImageKind::Bank3:
        add_regions(parts, {bank3::kObjects, bank3::kWirelessBlock, bank3::kWirelessTable});
        add_settings(parts, "settings", bank3::kSettings.offset, kSettingsBlockLength, settings::kFields);
        add_regions(parts, {bank3::kWiredBlock, bank3::kBroadcast});
        break;
    case ImageKind::Bank1Esp32: add_settings(parts, "settings", 0, kSettingsBlockLength, settings::kFields); break;
    case ImageKind::Bank2Esp32: add_regions(parts, {esp32::kObjects, esp32::kWiredBlock, esp32::kBroadcast}); break;
    case ImageKind::FirstGenerationBank1:
        add_settings(parts, "settings", 0, kSettingsBlockLength, legacy_settings::kFields);
        add(parts, "node block", kSettingsBlockLength, image.size());
        break;
    case ImageKind::FirstGenerationBank2: {
        // Object records start at offset 0 and end at the record span's length; the name pool runs
        // from there to the end of the image.
        const auto records = locate_parts(*kind, image).objects->records.size();
        add(parts, "object records", 0, records);
        add(parts, "name pool", records, image.size());
        break;
    }
    case ImageKind::MstpBank1:
        // locate_parts throws ImageFault when the MS/TP header offsets don't fit. The comparison
        // then still runs over the whole image as one part.
        try {
            return mstp_parts(locate_parts(*kind, image), image);
        } catch (const ImageFault&) {
            return {{"image", 0, image.size()}};
        }
    }
    return parts;
}

} // namespace

std::vector<ImageDifference> compare_images(std::string_view file_name, Bytes image, Bytes other)
{
    std::vector<ImageDifference> differences;
    // Bytes beyond the shorter image are left to the length entry at the end.
    const auto common = std::min(image.size(), other.size());
    for (const auto& part : layout_parts(file_name, image)) {
        // Clamped so that part ranges past the end of the other image are never indexed.
        const auto end = std::min(part.end, common);
        std::optional<ImageDifference> found;
        for (auto i = part.start; i < end; ++i)
            if (image[i] != other[i]) {
                if (!found)
                    found = ImageDifference{part.name, i, 0};
                // Counts every differing byte in the part, not one contiguous run. Differences at
                // 0x10 and 0x14 give first 0x10 and bytes 2.
                ++found->bytes;
            }
        if (found)
            differences.push_back(std::move(*found));
    }
    if (image.size() != other.size())
        differences.push_back({"length (" + std::to_string(image.size()) + " and " + std::to_string(other.size())
                                   + " bytes)",
                               common, std::max(image.size(), other.size()) - common});
    return differences;
}

std::string difference_text(const ImageDifference& difference)
{
    char offset[24];
    // Uppercase hex without padding: 255 becomes "0xFF".
    std::snprintf(offset, sizeof offset, "0x%zX", difference.first);
    // One differing byte reads "1 byte"; any other count reads "N bytes".
    return difference.part + " (" + std::to_string(difference.bytes) + (difference.bytes == 1 ? " byte" : " bytes")
           + " from offset " + offset + ")";
}

} // namespace tessaril::compiler
