/*
 * Identifies which bank image a file holds. It first matches the file name, ignoring letter case,
 * against the rows of kKinds, then tests the bytes with that row's size or layout predicate. The
 * same table supplies each kind's file name and description for listings. Rows are tried in table
 * order, so when several rows share a name the first whose predicate accepts the bytes decides the
 * kind. The error message says whether the name or the size and layout was wrong.
 */
#include "core/bank_image/image_kind.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/image_reading.h"
#include "core/bank_image/settings_layout.h"

#include <algorithm>
#include <cctype>

namespace tessaril::compiler {
namespace {

// A first-generation bank1 image is recognised by this value in the kFixed0 field of its legacy
// settings block.
constexpr std::uint32_t kFirstGenerationMark = 250000; // first field of the legacy settings block

bool mstp_image(Bytes image)
{
    // The length test runs first, so a short image is rejected without reading the field. The
    // image is taken as MS/TP when its first-node field holds the first node's own offset.
    return image.size() >= mstp::kFirstNodeOffset && read_number(image, mstp::kFirstNode) == mstp::kFirstNodeOffset;
}

bool first_generation_bank1(Bytes image)
{
    return image.size() >= first_generation::kFirstNodeOffset
           && read_number(image, legacy_settings::kFixed0) == kFirstGenerationMark;
}

bool first_generation_bank2(Bytes image)
{
    // A first-generation bank2 image is accepted at either of two exact lengths, one for short
    // names and one for long names.
    return image.size() == first_generation::kBank2LengthShortNames
           || image.size() == first_generation::kBank2LengthLongNames;
}

// One row per ImageKind: the file name it must carry, its description, and a predicate over the
// whole image that confirms the layout.
struct KindRow {
    ImageKind kind;
    std::string_view file_name;
    std::string_view description;
    bool (*matches)(Bytes);
};

// Two kinds share the name bank1.bin; their layouts tell them apart.
constexpr KindRow kKinds[] = {
    {ImageKind::Bank3, kBank3File, "Q618 device image", [](Bytes b) { return b.size() == bank3::kLength; }},
    {ImageKind::Bank1Esp32, kBank1Esp32File, "ESP32 device settings",
     [](Bytes b) { return b.size() == esp32::kSettingsLength; }},
    {ImageKind::Bank2Esp32, kBank2Esp32File, "ESP32 device objects and meters",
     [](Bytes b) { return b.size() == esp32::kLength; }},
    {ImageKind::FirstGenerationBank1, kBank1File, "first-generation device settings and meters",
     first_generation_bank1},
    {ImageKind::MstpBank1, kBank1File, "MS/TP serial device image", mstp_image},
    {ImageKind::FirstGenerationBank2, kBank2File, "first-generation device objects", first_generation_bank2},
};

const KindRow& row_of(ImageKind kind)
{
    // Each of the six ImageKind values has exactly one row in kKinds, so the search always finds a
    // row before the end.
    return *std::ranges::find(kKinds, kind, &KindRow::kind);
}

} // namespace

std::string_view image_file_name(ImageKind kind)
{
    return row_of(kind).file_name;
}

std::string_view image_description(ImageKind kind)
{
    return row_of(kind).description;
}

bool same_file_name(std::string_view a, std::string_view b)
{
    // ranges::equal treats names of different lengths as unequal. The cast to unsigned char keeps
    // tolower defined for bytes above 127.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool bank_image_file_name(std::string_view file_name)
{
    return std::ranges::any_of(kBankFiles, [&](std::string_view image) { return same_file_name(file_name, image); });
}

std::string bank_image_names()
{
    std::string names;
    for (std::size_t i = 0; i < std::size(kBankFiles); ++i) {
        if (i > 0)
            names += i + 1 == std::size(kBankFiles) ? " or " : ", ";
        names += kBankFiles[i];
    }
    return names;
}

std::expected<ImageKind, std::string> recognise_image(std::string_view file_name, Bytes bytes)
{
    bool name_known = false;
    // bank1.bin matches two rows, so the loop remembers that the name matched. A layout failure is
    // then reported differently from an unknown name.
    for (const auto& row : kKinds) {
        if (!same_file_name(file_name, row.file_name))
            continue;
        name_known = true;
        // FirstGenerationBank1 comes before MstpBank1 in the table, so an image passing both
        // checks is taken as first-generation.
        if (row.matches(bytes))
            return row.kind;
    }
    if (!name_known)
        return std::unexpected(std::string(file_name) + ": not a bank image name (" + bank_image_names() + ")");
    return std::unexpected(std::string(file_name) + ": " + std::to_string(bytes.size())
                           + " bytes is not the size or layout of that bank image");
}

} // namespace tessaril::compiler
