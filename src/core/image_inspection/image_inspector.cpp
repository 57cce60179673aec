/*
 * Reads an image back into a Listing. inspect_image reads the file and, for the two bank2 files,
 * also reads the bank1 image beside it. inspect_image_bytes recognises the kind, lists file name,
 * description and size, locates the parts, and then calls the one per-kind function from
 * kInspectors. That function adds entries to the Inspector's result. Inspector carries the located
 * parts, the image, the optional settings image and the result under construction; a wrong byte
 * sum in any settings block clears byte_sums_correct for good. An ImageFault thrown while locating
 * or reading becomes an error that names the file.
 */
#include "core/image_inspection/image_inspector.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/image_kind.h"
#include "core/bank_image/image_reading.h"
#include "core/bank_image/settings_layout.h"
#include "core/common/safe_file.h"
#include "core/image_inspection/image_parts.h"

#include <algorithm>
#include <utility>

namespace tessaril::compiler {
namespace {

namespace fs = std::filesystem;

struct Inspector {
    ImageParts parts;
    Bytes image;
    std::optional<Bytes> settings_image;
    Inspection result;

    // Entries appear in the listing in the order the per-kind functions add them.
    void add(std::string key, Listing value) { result.listing.add(std::move(key), std::move(value)); }

    Listing settings(Bytes block, std::span<const Field> fields)
    {
        bool correct = true;
        auto list = read_settings_block(block, fields, correct);
        // AND-ed, so one block with a wrong byte sum keeps the whole result false.
        result.byte_sums_correct = result.byte_sums_correct && correct;
        return list;
    }

    // The object records with the name limit their layout gives, when it gives one.
    void add_objects()
    {
        // Only layouts that set long_names get a limit. The MS/TP locator never sets it, so its
        // listing has none.
        if (parts.long_names)
            add("name_limit", Listing::number(*parts.long_names ? kLongNameLimit : kShortNameLimit));
        // Reads the group counts then held in parts, so any counts from the settings image must be
        // taken before this call.
        add("objects", read_object_records(*parts.objects));
    }

    // The group counts of an object image come from the settings image beside it.
    void take_counts_from_settings_image(ImageKind settings_kind, GroupCounts (*counts)(Bytes))
    {
        // The settings image is used only if it is recognised as the expected kind under that
        // kind's standard file name. Otherwise the located counts are kept.
        if (settings_image && recognise_image(image_file_name(settings_kind), *settings_image) == settings_kind)
            parts.objects->group_counts = counts(*settings_image);
    }
};

Listing nodes(const NodeBlockPart& block)
{
    return read_node_records(block.place);
}

Listing wired_block(const NodeBlockPart& block)
{
    auto list = Listing::object();
    // The header fields are read in the same order as the nodes and trailer sections that follow.
    list.add("header", read_fields(block.place.block, {{wired_header::kMarker, wired_header::kFirstNode,
                                                        wired_header::kTrailer, wired_header::kReserved}}));
    list.add("nodes", nodes(block));
    // Dereferences the trailer offset, which wired_block always sets.
    list.add("trailer", read_fields(block.place.block, wired_trailer::kFields, *block.trailer));
    return list;
}

void inspect_bank3(Inspector& in)
{
    in.add("settings", in.settings(*in.parts.settings, settings::kFields));
    in.add_objects();
    in.add("wired_nodes", wired_block(*in.parts.wired));
    in.add("wireless_nodes", nodes(*in.parts.wireless));
    in.add("wireless_meters", read_wireless_meters(*in.parts.wireless_table));
    in.add("broadcast_table", read_broadcast_table(*in.parts.broadcast));
}

void inspect_bank1_esp32(Inspector& in)
{
    in.add("settings", in.settings(*in.parts.settings, settings::kFields));
}

void inspect_bank2_esp32(Inspector& in)
{
    // Counts must come first so that add_objects reads the sibling's group counts.
    in.take_counts_from_settings_image(ImageKind::Bank1Esp32, settings_group_counts);
    in.add_objects();
    in.add("wired_nodes", wired_block(*in.parts.wired));
    in.add("broadcast_table", read_broadcast_table(*in.parts.broadcast));
}

void inspect_first_generation_bank1(Inspector& in)
{
    using namespace first_generation;
    in.add("settings", in.settings(*in.parts.legacy_settings, legacy_settings::kFields));
    in.add("header", read_fields(in.image, {{header::kMarker, header::kFirstNode, header::kTrailer}}));
    in.add("nodes", nodes(*in.parts.wired));
    const auto trailer = *in.parts.wired->trailer;
    // The trailer is listed only when the image holds all of it past the trailer offset.
    if (in.image.size() >= trailer + trailer::kSize)
        in.add("trailer", read_fields(in.image, trailer::kFields, trailer));
}

void inspect_mstp_bank1(Inspector& in)
{
    in.add("header", read_fields(in.image, {{mstp::kFirstNode, mstp::kObjectTable, mstp::kSettingsTail}}));
    in.add("nodes", nodes(*in.parts.wired));
    in.add_objects();
    // mstp_tail is set only when the image holds the whole tail.
    if (in.parts.mstp_tail)
        in.add("settings_tail", read_fields(in.image, mstp_tail::kFields, *in.parts.mstp_tail));
}

void inspect_first_generation_bank2(Inspector& in)
{
    // A capture-free lambda converts to the function pointer the method takes. The legacy settings
    // block is the first kSettingsBlockLength bytes of bank1.
    in.take_counts_from_settings_image(ImageKind::FirstGenerationBank1, [](Bytes bank1) {
        return legacy_group_counts(bank1.first(kSettingsBlockLength));
    });
    in.add_objects();
}

using InspectFunction = void (*)(Inspector&);

// Looked up with find and called through the result without a check, so each ImageKind needs an
// entry here.
constexpr std::pair<ImageKind, InspectFunction> kInspectors[] = {
    {ImageKind::Bank3, inspect_bank3},
    {ImageKind::Bank1Esp32, inspect_bank1_esp32},
    {ImageKind::Bank2Esp32, inspect_bank2_esp32},
    {ImageKind::FirstGenerationBank1, inspect_first_generation_bank1},
    {ImageKind::MstpBank1, inspect_mstp_bank1},
    {ImageKind::FirstGenerationBank2, inspect_first_generation_bank2},
};

} // namespace

std::expected<Inspection, std::string> inspect_image_bytes(std::string_view file_name, Bytes bytes,
                                                           std::optional<Bytes> settings_image)
{
    const auto kind = recognise_image(file_name, bytes);
    if (!kind)
        return std::unexpected(kind.error());
    // Aggregate order follows the members: parts are filled in below, then the image, the sibling
    // image and an empty result.
    Inspector in{{}, bytes, settings_image, {}};
    // The listed name is the kind's standard file name, not the one given.
    in.add("file", Listing::text(std::string(image_file_name(*kind))));
    in.add("image", Listing::text(std::string(image_description(*kind))));
    in.add("size", Listing::number(bytes.size()));
    try {
        in.parts = locate_parts(*kind, bytes);
        std::ranges::find(kInspectors, *kind, &std::pair<ImageKind, InspectFunction>::first)->second(in);
    } catch (const ImageFault& fault) {
        // The fault message is prefixed with the given name and ": ".
        return std::unexpected(std::string(file_name) + ": " + fault.what());
    }
    return std::move(in.result);
}

std::expected<Inspection, std::string> inspect_image(const fs::path& file)
{
    const auto bytes = read_whole_file(file);
    if (!bytes)
        return std::unexpected(bytes.error());
    const std::string name = file.filename().string();
    // The Bytes views point into the read strings, which live until inspect_image_bytes returns.
    const auto as_bytes = [](const std::string& s) {
        return Bytes(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    };
    std::optional<std::string> sibling;
    // The sibling is looked up in the same directory. A failed read leaves no settings image and
    // is not an error.
    if (same_file_name(name, kBank2File) || same_file_name(name, kBank2Esp32File)) {
        const auto sibling_name = same_file_name(name, kBank2File) ? kBank1File : kBank1Esp32File;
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
