/*
 * Builds the legacy images from a configuration. The meter model is loaded and checked against the
 * compile limits first, and any violation returns its messages before any image is built.
 * Otherwise the result is either a first-generation bank1/bank2 pair, or a single MS/TP bank1 that
 * holds node records, an aligned object table and its name pool. In both layouts, the header
 * fields that record an offset are written after the data before them has been appended. A trailer
 * or tail is appended only when a meter line is given. Missing settings elements fall back to the
 * defaults passed to `number_or` and `value_or`.
 */
#include "core/compiler/legacy_images.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/byte_sum.h"
#include "core/bank_image/settings_layout.h"
#include "core/comm_settings/comm_settings.h"
#include "core/common/text_codec.h"
#include "core/compiler/compile_limits.h"
#include "core/compiler/node_block.h"
#include "core/compiler/object_table.h"
#include "core/compiler/settings_block.h"

namespace tessaril::compiler {
namespace {

void fill_legacy_settings(std::span<std::uint8_t> block, const SettingsFile& s)
{
    using namespace legacy_settings;
    // Fixed values and the filler are written even when no settings file exists, so the block is
    // never left without them.
    for (const auto& [field, value] : kFixedValues)
        put(block, field, value);
    put(block, kStationName17th, kStationNameFiller);
    if (!s.exists())
        return;
    put(block, kIpAddress, settings_octets(s, "BACnet_IP", kDefaultIp));
    put(block, kSubnetMask, settings_octets(s, "BACnet_SM", kDefaultMask));
    put(block, kGateway, settings_gateway(s, "BACnet_GAT", "BACnet_EN_GAT"));
    put(block, kBacnetPort, static_cast<std::uint32_t>(s.number_or("BACnet_PORT", kDefaultBacnetPort)));
    const auto name = utf8_to_low_bytes(s.text("BACnet_NAME_STA").value_or(kDefaultStationName));
    put_text(block, kStationName, name); // a name of 17 or more characters covers the filler
    put(block, kDeviceInstance, static_cast<std::uint32_t>(s.number_or("BACnet_DEV_IDE", 1)));
    // An absent `Meter_Par` is treated as list position 2, which legacy_parity_code stores as
    // EVEN.
    put(block, kMbusBaud, mbus_baud_rate(s.number_or("Meter_Baud", 0)));
    put(block, kMbusParity, legacy_parity_code(s.number_or("Meter_Par", 2)));
}

void store_legacy_counts(std::span<std::uint8_t> block, const ObjectTable& table)
{
    const auto& counts = table.group_counts();
    put(block, legacy_settings::kGroup1Count, counts[0]);
    put(block, legacy_settings::kGroup2Count, counts[1]);
    put(block, legacy_settings::kGroup3Count, counts[2]);
    put(block, legacy_settings::kGroup4Count, counts[3]);
}

void append_first_generation_trailer(std::vector<std::uint8_t>& image, const MeterLine& line,
                                     std::size_t node_count)
{
    using namespace first_generation::trailer;
    const std::size_t start = image.size();
    // The trailer area is added as a zero-filled extension, and each field is placed relative to
    // its start.
    image.resize(start + kSize);
    put(image, at(kMeterBaud, start), static_cast<std::uint32_t>(line.baud_index));
    put(image, at(kMeterPar, start), static_cast<std::uint32_t>(line.parity));
    put(image, at(kMeterReqDelay, start), static_cast<std::uint32_t>(line.request_delay));
    put(image, at(kNsErrorCode, start), static_cast<std::uint32_t>(line.ns_error_code));
    put(image, at(kNodeCount, start), node_count);
}

LegacyImages first_generation_images(const MeterModel& model, const ObjectTableShape& shape,
                                     const SettingsFile& s, const std::optional<MeterLine>& line)
{
    // bank1 starts as zeros up to the first node offset. The node records are appended after that.
    std::vector<std::uint8_t> bank1(first_generation::kFirstNodeOffset);
    append_node_records(bank1, model.wired, 0);
    put(bank1, first_generation::header::kMarker, wired_header::kMarkerValue);
    put(bank1, first_generation::header::kFirstNode, first_generation::kFirstNodeOffset);
    // Written before the trailer is appended, so the stored value is the trailer's start offset.
    put(bank1, first_generation::header::kTrailer, bank1.size());
    if (line)
        append_first_generation_trailer(bank1, *line, model.wired.size());

    const auto objects = build_object_table(model, shape, fixed_command_names());
    // The span is taken after bank1 reaches its final size, so the span stays valid. Any later
    // resize could move the storage.
    const auto block = std::span(bank1).first(kSettingsBlockLength);
    fill_legacy_settings(block, s);
    store_legacy_counts(block, objects);
    // Sealing comes last so that the byte sum covers the settings and group counts. A write into
    // the block after this would break the sum.
    seal_settings_block(block);

    // bank2 holds the object records, followed directly by the name pool.
    std::vector<std::uint8_t> bank2(objects.records());
    bank2.insert(bank2.end(), objects.pool().begin(), objects.pool().end());
    return {std::move(bank1), std::move(bank2)};
}

void append_mstp_tail(std::vector<std::uint8_t>& image, const SettingsFile& s, const MeterLine& line,
                      std::size_t node_count, const ObjectTable& objects)
{
    using namespace mstp_tail;
    const std::size_t start = image.size();
    image.resize(start + kSize);
    const auto field = [start](const Field& f) { return at(f, start); };
    const auto& counts = objects.group_counts();
    // An absent BACnet_Type reads as kBACnetIp, which is treated as not new hardware.
    const bool new_hardware = s.number_or("BACnet_Type", kBACnetIp) == kBACnetMstpNew;
    put(image, field(kNewHardware), new_hardware ? 1 : 0);
    put(image, field(kMstpBaudIndex), static_cast<std::uint32_t>(s.number_or("BACnet_Ser_Baudrate", 3)));
    put(image, field(kMstpParity), static_cast<std::uint32_t>(s.number_or("BACnet_Ser_Parity", 0)));
    put(image, field(kMstpMac), static_cast<std::uint32_t>(s.number_or("BACnet_Ser_ID", 0)));
    put(image, field(kMeterBaud), static_cast<std::uint32_t>(line.baud_index));
    put(image, field(kMeterPar), static_cast<std::uint32_t>(line.parity));
    put(image, field(kMeterReqDelay), static_cast<std::uint32_t>(line.request_delay));
    put(image, field(kNodeCount), node_count);
    put(image, field(kNsErrorCode), static_cast<std::uint32_t>(line.ns_error_code));
    put(image, field(kGroup1Count), counts[0]);
    put(image, field(kGroup2Count), counts[1]);
    put(image, field(kGroup3Count), counts[2]);
    put(image, field(kGroup4Count), counts[3]);
    // A name longer than the field is left out altogether.
    const auto name = utf8_to_low_bytes(s.text("BACnet_Ser_NAME_STA").value_or(kDefaultStationName));
    if (name.size() <= kStationName.width)
        put_text(image, field(kStationName), name);
    // Both MAC fields are read from BACnet_Ser_ID, each with its own default.
    put(image, field(kMstpMac32), static_cast<std::uint32_t>(s.number_or("BACnet_Ser_ID", 1)));
    put(image, field(kObjectCount), objects.objects_in_groups());
}

std::vector<std::uint8_t> mstp_image(const MeterModel& model, bool long_names, const SettingsFile& s,
                                     const std::optional<MeterLine>& line)
{
    std::vector<std::uint8_t> image(mstp::kFirstNodeOffset);
    append_node_records(image, model.wired, 0);
    // Rounds the end of the node records up to the alignment. With an alignment of 16 and 100
    // bytes used, the table starts at 112.
    const std::size_t table = (image.size() + mstp::kObjectTableAlignment - 1)
                              / mstp::kObjectTableAlignment * mstp::kObjectTableAlignment;
    const std::size_t in_groups = object_record_count(model) - kCommandObjectCount;
    auto shape = object_region_shape(0, long_names);
    // Only the in-group records are kept. The pool therefore starts right after them in the image,
    // and the record name addresses must be built against that address.
    shape.pool_address = static_cast<std::uint32_t>(mstp::kImageAddress + table
                                                    + in_groups * kObjectRecordSize);
    const auto objects = build_object_table(model, shape, fixed_command_names());
    // The growth to `table` zero-fills the gap between the node records and the object table.
    image.resize(table);
    const auto records = std::span(objects.records()).first(in_groups * kObjectRecordSize);
    image.insert(image.end(), records.begin(), records.end());
    image.insert(image.end(), objects.pool().begin(), objects.pool().end());
    put(image, mstp::kFirstNode, mstp::kFirstNodeOffset);
    put(image, mstp::kObjectTable, table);
    // Recorded before the tail is appended, so the value is the tail's start offset.
    put(image, mstp::kSettingsTail, image.size());
    if (line)
        append_mstp_tail(image, s, *line, model.wired.size(), objects);
    return image;
}

} // namespace

// Parity codes of the legacy block for the `Meter_Par` list positions NONE and ODD;
// every other position is stored as EVEN.
constexpr std::uint32_t kLegacyParityCodes[] = {0, 3};
constexpr std::int32_t kLegacyParityEven = 2;
constexpr std::uint32_t kLegacyParityEvenCode = 2;

std::uint32_t legacy_parity_code(std::int32_t index)
{
    // Position 0 gives code 0 and position 1 gives code 3. Any other position, including a
    // negative one, gives 2: for example, 5 gives 2.
    return index >= 0 && index < static_cast<std::int32_t>(std::size(kLegacyParityCodes)) ? kLegacyParityCodes[index]
                                                                                           : kLegacyParityEvenCode;
}

std::int32_t legacy_parity_index(std::uint32_t code)
{
    // Codes 0 and 3 map back to positions 0 and 1. Any other code, such as 7, gives position 2.
    for (std::size_t i = 0; i < std::size(kLegacyParityCodes); ++i)
        if (kLegacyParityCodes[i] == code)
            return static_cast<std::int32_t>(i);
    return kLegacyParityEven;
}

bool for_first_generation(const SettingsFile& settings)
{
    return settings.number_or("BACnet_Type", kBACnetIp) == kBACnetIp;
}

std::expected<LegacyImages, std::vector<std::string>> build_legacy_images(
    const ConfigurationInput& input, const std::optional<MeterLine>& line)
{
    const auto& s = input.settings;
    // Long names apply only when the settings file exists and the flag is set.
    const bool long_names = s.exists() && s.flag("BACnet_Desc_Chars_Limit");
    const auto model = load_meter_model(input.nodes, ImageGeneration::Legacy);
    const bool first = for_first_generation(s);
    // This shape, which uses the bank2 address, is used for the limit check even for MS/TP.
    // mstp_image builds its own shape.
    const auto shape = object_region_shape(first_generation::kBank2Address, long_names);
    auto errors = limit_violations(model, {shape, fixed_command_names(), false, line.has_value()});
    if (!errors.empty())
        return std::unexpected(std::move(errors));
    if (first)
        return first_generation_images(model, shape, s, line);
    return LegacyImages{mstp_image(model, long_names, s, line), std::nullopt};
}

} // namespace tessaril::compiler
