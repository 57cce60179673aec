/*
 * Recovers a configuration from a set of bank images. Each image is recognised, split into its
 * parts and checked. The images then go into a GivenImages set, which refuses repeated names and
 * incomplete sets. recover() reads the settings from whichever settings blocks and tails are
 * present, hands the meter images to the network recovery, and adds the broadcast table and the
 * notes. An ImageFault thrown while taking or recovering becomes an error string; while an image
 * is being taken, its file name goes in front. check_device_image runs the same path on one MS/TP
 * bank1 image.
 */
#include "core/recovery/configuration_recovery.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/byte_sum.h"
#include "core/bank_image/settings_layout.h"
#include "core/common/comma_joined.h"
#include "core/compiler/broadcast_table.h"
#include "core/image_inspection/image_parts.h"
#include "core/recovery/network_recovery.h"
#include "core/recovery/recovery_messages.h"
#include "core/recovery/settings_recovery.h"

#include <algorithm>

namespace tessaril::compiler {
namespace {

// One accepted image: its recognised kind, its file name, its bytes and the parts found in it.
struct GivenImage {
    ImageKind kind;
    std::string name;
    Bytes bytes;
    ImageParts parts;
};

void check_byte_sum(Bytes block)
{
    // A failing block is reported with both the stored sum and the sum of the bytes before the
    // sum's offset.
    if (!settings_block_sealed(block))
        throw ImageFault("the byte sum of its settings block is wrong: the block holds "
                         + std::to_string(read_number(block, settings::kByteSum)) + ", and its bytes add up to "
                         + std::to_string(byte_sum(block.first(kByteSumOffset))));
}

// The fields of an MS/TP settings tail that repeat one another, as the compiler
// writes them; a tail cut off or erased in part contradicts itself here.
void check_mstp_tail(Bytes image, std::size_t tail)
{
    using namespace mstp_tail;
    const auto field = [&](const Field& f) { return read_number(image, f, tail); };
    const auto reserved = image.subspan(tail + kReserved.offset, kReserved.width);
    if (std::ranges::any_of(reserved, [](std::uint8_t b) { return b != 0; }))
        throw ImageFault("its settings tail holds other bytes than zeros in its reserved field");
    const auto total = field(kGroup1Count) + field(kGroup2Count) + field(kGroup3Count) + field(kGroup4Count);
    // The four group counts must add up to the object count within 32 bits: counts of 10, 20, 0
    // and 5 need an object count of 35.
    if (field(kObjectCount) != (total & 0xFFFFFFFFu))
        throw ImageFault("its settings tail counts " + std::to_string(field(kObjectCount))
                         + " objects, and its group counts add up to " + std::to_string(total));
    // The address that is not a number reads as 0 for the byte and 1 for the copy.
    const auto mac = field(kMstpMac);
    const auto mac32 = field(kMstpMac32);
    // Only the low byte of the 32-bit copy is compared, so 0x105 matches 5. The only other pair
    // accepted is 0 with a copy of 1.
    if ((mac32 & 0xFFu) != mac && !(mac == 0 && mac32 == 1))
        throw ImageFault("its settings tail holds the MS/TP address " + std::to_string(mac) + " and, as 32 bits, "
                         + std::to_string(mac32));
    if (field(kNewHardware) > 1)
        throw ImageFault("its settings tail marks the hardware with " + std::to_string(field(kNewHardware))
                         + ", not 0 or 1");
}

// What the compiler never writes, beyond what finding the parts already refused.
void check_image(const GivenImage& image)
{
    const auto& parts = image.parts;
    for (const auto& block : {parts.settings, parts.legacy_settings})
        if (block)
            check_byte_sum(*block);
    if (image.kind == ImageKind::FirstGenerationBank1) {
        const auto trailer = *parts.wired->trailer;
        const auto with_trailer = trailer + first_generation::trailer::kSize;
        // A first-generation bank1 may end where its header ends the meters, or it may carry the
        // whole trailer after that. With the meters ending at byte T, only sizes of T and of T
        // plus the trailer size pass.
        if (image.bytes.size() != trailer && image.bytes.size() != with_trailer)
            throw ImageFault("it is " + std::to_string(image.bytes.size()) + " bytes, and its header ends the meters at byte "
                             + std::to_string(trailer) + ", so it should be " + std::to_string(trailer) + " or "
                             + std::to_string(with_trailer) + " bytes");
    }
    if (image.kind == ImageKind::MstpBank1) {
        // Refusing an MS/TP bank1 without a located tail here lets the later steps dereference
        // mstp_tail for that kind.
        if (!parts.mstp_tail)
            throw ImageFault("its settings tail is missing: the file ends at byte " + std::to_string(image.bytes.size()));
        check_mstp_tail(image.bytes, *parts.mstp_tail);
    }
}

std::expected<GivenImage, std::string> take_image(const BankImage& image)
{
    const Bytes bytes(image.bytes);
    const auto kind = recognise_image(image.file_name, bytes);
    // Recognition errors already carry their own text and are passed on unchanged; faults from
    // locating or checking the parts get the file name in front.
    if (!kind)
        return std::unexpected(kind.error());
    try {
        GivenImage given{*kind, image.file_name, bytes, locate_parts(*kind, bytes)};
        check_image(given);
        return given;
    } catch (const ImageFault& fault) {
        return std::unexpected(image.file_name + ": " + fault.what());
    }
}

class GivenImages {
public:
    // Returns the first image of a kind. add refuses only names that same_file_name calls equal,
    // so two images of one kind under different names both stay, and the later one is never found.
    const GivenImage* find(ImageKind kind) const
    {
        const auto found = std::ranges::find(images_, kind, &GivenImage::kind);
        return found == images_.end() ? nullptr : &*found;
    }

    std::optional<std::string> add(GivenImage image)
    {
        for (const auto& other : images_)
            if (same_file_name(other.name, image.name))
                return image.name + ": given twice";
        images_.push_back(std::move(image));
        return std::nullopt;
    }

    // Why the set cannot be recovered: no image that holds meters, or an image
    // without the one it needs.
    std::optional<std::string> incomplete() const
    {
        const bool first_generation = find(ImageKind::FirstGenerationBank1) != nullptr;
        // A second bank is refused without its first bank. The first-generation bank2 needs the
        // first-generation bank1, and the ESP32 bank2 needs the ESP32 bank1.
        if (find(ImageKind::FirstGenerationBank2) && !first_generation)
            return std::string(kBank2File) + ": its group counts are in a first-generation " + std::string(kBank1File)
                   + ", which is not given";
        if (find(ImageKind::Bank2Esp32) && !find(ImageKind::Bank1Esp32))
            return std::string(kBank2Esp32File) + ": its group counts and settings are in "
                   + std::string(kBank1Esp32File) + ", which is not given";
        // At least one of the four kinds that hold meters must be present; an ESP32 bank1 given
        // alone is refused here, for example.
        if (!find(ImageKind::Bank3) && !find(ImageKind::Bank2Esp32) && !first_generation && !find(ImageKind::MstpBank1))
            return "no image with meters was given: a configuration is recovered from " + std::string(kBank3File)
                   + ", the pair " + std::string(kBank1Esp32File) + " and " + std::string(kBank2Esp32File)
                   + ", or a " + std::string(kBank1File);
        return std::nullopt;
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& image : images_)
            out.push_back(image.name);
        return out;
    }

private:
    std::vector<GivenImage> images_;
};

std::vector<ObjectRecord> records_of(const GivenImage& image)
{
    return in_image(image.name, [&] { return read_object_table(*image.parts.objects); });
}

bool any_long_name(const std::vector<ObjectRecord>& records)
{
    // One name longer than the short limit is enough to choose the long limit; read_settings and
    // legacy_meters both rely on this.
    return std::ranges::any_of(records, [](const ObjectRecord& r) { return r.name.size() > kShortNameLimit; });
}

void read_settings(const GivenImages& given, SettingsReading& r)
{
    if (const auto* bank1 = given.find(ImageKind::FirstGenerationBank1)) {
        const auto trailer = *bank1->parts.wired->trailer;
        // The settings file counts as having existed when bank1 runs on past the end of the
        // meters; only then is the trailer read.
        const bool file_existed = bank1->bytes.size() > trailer;
        read_legacy_settings(r, *bank1->parts.legacy_settings, file_existed);
        if (file_existed)
            read_first_generation_trailer(r, bank1->bytes, trailer);
    }
    if (const auto* esp32 = given.find(ImageKind::Bank1Esp32))
        read_newer_settings(r, *esp32->parts.settings, true);
    const auto* bank3 = given.find(ImageKind::Bank3);
    if (bank3)
        read_newer_settings(r, *bank3->parts.settings, false);
    // After the settings blocks: the tail keeps the MS/TP settings as positions and
    // texts, where the blocks keep rates and low bytes.
    if (const auto* bank1 = given.find(ImageKind::MstpBank1))
        read_mstp_tail(r, bank1->bytes, *bank1->parts.mstp_tail);
    // Bank3 holds both the settings and the wired meters. Without bank3, the ESP32 pair splits
    // them between its bank1 and its bank2.
    const auto* settings_image = bank3 ? bank3 : given.find(ImageKind::Bank1Esp32);
    const auto* wired_image = bank3 ? bank3 : given.find(ImageKind::Bank2Esp32);
    // The wired trailer is read only when both images are present and the settings block's
    // no-settings-file field is 0.
    if (wired_image && settings_image && read_number(*settings_image->parts.settings, settings::kNoSettingsFile) == 0)
        read_wired_trailer(r, wired_image->parts.wired->place.block, *wired_image->parts.wired->trailer);
    // Each image that records a name mode passes that record to the reading, in this order.
    for (const auto kind : {ImageKind::Bank3, ImageKind::Bank2Esp32, ImageKind::FirstGenerationBank2})
        if (const auto* image = given.find(kind))
            give_name_mode(r, *image->parts.long_names);
    if (const auto* bank1 = given.find(ImageKind::MstpBank1)) {
        const bool long_names = any_long_name(records_of(*bank1));
        // An MS/TP bank1 records no name mode. A long name settles the mode as long; without one,
        // false is passed together with the note that the mode is unknown.
        give_name_mode(r, long_names, long_names ? std::nullopt : std::optional(kNoteNameModeUnknown));
    }
}

MeterImage newer_meters(const GivenImage& image, const GivenImage& settings_image, bool wireless_recorded)
{
    const auto& parts = image.parts;
    // The settings image supplies the group counts. The fourth ObjectSource value is the inverse
    // of wireless_recorded: for the ESP32 pair it is true, so object records left over after the
    // meters are kept as unowned instead of being refused.
    return {image.name, *parts.wired, parts.wireless, parts.wireless_table,
            ObjectSource{records_of(image), settings_group_counts(*settings_image.parts.settings),
                         ImageGeneration::Newer, !wireless_recorded},
            *parts.long_names ? kLongNameLimit : kShortNameLimit};
}

std::optional<MeterImage> legacy_meters(const GivenImages& given)
{
    // An MS/TP bank1 is taken before a first-generation one. It carries its own object table and
    // group counts, and its name limit is read off its names.
    if (const auto* bank1 = given.find(ImageKind::MstpBank1)) {
        auto records = records_of(*bank1);
        const auto limit = any_long_name(records) ? kLongNameLimit : kShortNameLimit;
        return MeterImage{bank1->name, *bank1->parts.wired, std::nullopt, std::nullopt,
                          ObjectSource{std::move(records), *bank1->parts.objects->group_counts,
                                       ImageGeneration::Legacy, false},
                          limit};
    }
    const auto* bank1 = given.find(ImageKind::FirstGenerationBank1);
    if (!bank1)
        return std::nullopt;
    const auto* bank2 = given.find(ImageKind::FirstGenerationBank2);
    // Without bank2 there is no object table, so the group counts come from the legacy settings
    // and the name limit stays unknown.
    MeterImage meters{bank1->name, *bank1->parts.wired, std::nullopt, std::nullopt,
                      ObjectSource{std::nullopt, legacy_group_counts(*bank1->parts.legacy_settings),
                                   ImageGeneration::Legacy, false},
                      std::nullopt};
    if (bank2) {
        meters.objects.records = records_of(*bank2);
        meters.name_limit = *bank2->parts.long_names ? kLongNameLimit : kShortNameLimit;
    }
    return meters;
}

NetworkSources network_sources(const GivenImages& given)
{
    NetworkSources sources;
    sources.images = comma_joined(given.names());
    // Bank3 is preferred. Otherwise the ESP32 bank2 is paired with the ESP32 bank1, whose presence
    // incomplete() has already ensured.
    if (const auto* bank3 = given.find(ImageKind::Bank3))
        sources.newer = newer_meters(*bank3, *bank3, true);
    else if (const auto* esp32 = given.find(ImageKind::Bank2Esp32))
        sources.newer = newer_meters(*esp32, *given.find(ImageKind::Bank1Esp32), false);
    sources.legacy = legacy_meters(given);
    return sources;
}

// The broadcast table, which the newer images hold when BBMD is on.
void recover_broadcast_table(const GivenImages& given, const SettingsReading& r, RecoveredConfiguration& out)
{
    const auto* image = given.find(ImageKind::Bank3);
    if (!image)
        image = given.find(ImageKind::Bank2Esp32);
    // BBMD counts as on only when the reading actually held that field and the field is set.
    const bool bbmd = r.held("BACnet_EN_BBMD") && r.settings.BACnet_EN_BBMD;
    if (image && bbmd) {
        out.broadcast_rows = broadcast_rows(*image->parts.broadcast);
        if (!out.broadcast_rows.empty())
            out.notes.push_back({kNoteMnemonics, {std::to_string(out.broadcast_rows.size())}});
        return;
    }
    // With no newer image, the note says there is no broadcast table; with a newer image but BBMD
    // off, the note says that BBMD was off.
    out.notes.push_back({image ? kNoteBbmdOff : kNoteNoBroadcastTable, {}});
}

void note_trailing_bytes(const GivenImages& given, RecoveredConfiguration& out)
{
    const auto* bank1 = given.find(ImageKind::MstpBank1);
    if (!bank1)
        return;
    // Bytes past the end of the MS/TP tail are noted with their count: a tail ending at byte 4000
    // in a 4096-byte file gives 96.
    const auto end = *bank1->parts.mstp_tail + mstp_tail::kSize;
    if (bank1->bytes.size() > end)
        out.notes.push_back({kNoteBytesAfterTheTail, {bank1->name, std::to_string(bank1->bytes.size() - end)}});
}

RecoveredConfiguration recover(const GivenImages& given)
{
    RecoveredConfiguration out;
    out.images = given.names();
    SettingsReading r;
    read_settings(given, r);
    // The settings are dropped only when the reading set file_existed to false; an unset value
    // keeps them.
    if (r.file_existed.value_or(true)) {
        out.settings = r.settings;
        out.notes = r.notes(comma_joined(out.images));
    } else {
        out.notes.push_back({kNoteNoSettingsFile, {}});
    }
    auto network = recover_network(network_sources(given));
    out.nodes = std::move(network.nodes);
    out.wireless = std::move(network.wireless);
    // The notes keep this order: settings notes, network notes, the broadcast table note, the
    // one-byte characters note, then any trailing-bytes note.
    out.notes.insert(out.notes.end(), network.notes.begin(), network.notes.end());
    recover_broadcast_table(given, r, out);
    out.notes.push_back({kNoteOneByteCharacters, {}});
    note_trailing_bytes(given, out);
    return out;
}

} // namespace

std::expected<RecoveredConfiguration, std::string> recover_configuration(std::span<const BankImage> images)
{
    GivenImages given;
    for (const auto& image : images) {
        // The first image that cannot be taken, or that repeats a name, ends the whole call with
        // its error.
        auto taken = take_image(image);
        if (!taken)
            return std::unexpected(taken.error());
        if (const auto twice = given.add(std::move(*taken)))
            return std::unexpected(*twice);
    }
    // Completeness is judged only after every image has been added, since a needed image may come
    // later in the span.
    if (const auto missing = given.incomplete())
        return std::unexpected(*missing);
    try {
        return recover(given);
    } catch (const ImageFault& fault) {
        return std::unexpected(fault.what());
    }
}

std::expected<void, std::string> check_device_image(std::span<const std::uint8_t> image)
{
    // The bytes are copied under the bank1 file name, because recognition is given a file name.
    // The recovered configuration itself is discarded.
    const BankImage read{std::string(kBank1File), {image.begin(), image.end()}};
    if (recognise_image(read.file_name, image) != ImageKind::MstpBank1)
        return std::unexpected(std::string("it is not an MS/TP configuration image"));
    if (auto recovered = recover_configuration(std::span(&read, 1)); !recovered)
        return std::unexpected(std::move(recovered.error()));
    return {};
}

} // namespace tessaril::compiler
