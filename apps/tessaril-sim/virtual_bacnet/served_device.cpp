/*
 * Builds a ServedDevice from a compiled bank-3 image. It locates the settings block and object
 * table, and reads the device instance and name from the MS/TP or the IP fields, chosen by BACnet
 * type. Each object record gets an object type from the settings' group counts, instances numbered
 * from 0 per type, and a fixed present value. load_served_device reads the image file from a
 * directory, checks that it is recognised, and then calls served_device_of_image. Errors come back
 * as text, including caught ImageFault messages.
 */
#include "virtual_bacnet/served_device.h"

#include "core/bacnet/bacnet_numbers.h"
#include "core/bank_image/image_kind.h"
#include "core/bank_image/object_group.h"
#include "core/comm_settings/comm_settings.h"
#include "core/common/integer_text.h"
#include "core/common/safe_file.h"
#include "core/common/text_codec.h"
#include "core/image_inspection/image_parts.h"
#include "core/recovery/settings_recovery.h"

#include <map>

namespace tessaril::sim {
namespace {

using bacnet::ObjectId;
namespace object_type = bacnet::object_type;

// record_types indexes this array by each group count's position, so its order must match the
// group counts' order.
constexpr compiler::ObjectGroup kGroupsInTableOrder[] = {
    compiler::ObjectGroup::AnalogInput, compiler::ObjectGroup::DateTime, compiler::ObjectGroup::PositiveInteger,
    compiler::ObjectGroup::CharacterString};

// The object type of each record of the table, by the group counts.
std::vector<std::uint16_t> record_types(const compiler::GroupCounts& counts,
                                        const std::vector<compiler::ObjectRecord>& records)
{
    // Example: counts {2,1,0,0} give AI, AI, DateTime. A record flagged as a command then adds the
    // command type at the end, whatever that record's position. If the total differs from the
    // record count, the caller rejects the image.
    std::vector<std::uint16_t> types;
    for (std::size_t g = 0; g < counts.size(); ++g)
        for (std::uint32_t i = 0; i < counts[g]; ++i)
            types.push_back(compiler::bacnet_object_type(kGroupsInTableOrder[g]));
    for (const auto& record : records)
        if (record.command)
            types.push_back(compiler::kCommandObjectType);
    return types;
}

} // namespace

std::vector<bacnet::Value> fixed_present_value(std::uint16_t type, std::uint32_t instance)
{
    switch (type) {
    // The value grows with the instance: analog input 3 reads 23.5, and positive integer 3 reads
    // 1003.
    case object_type::kAnalogInput: return {static_cast<float>(20.5 + instance)};
    case object_type::kPositiveIntegerValue: return {bacnet::Unsigned{1000u + instance}};
    case object_type::kDateTimeValue: return {bacnet::Date{124, 5, 1, 3}, bacnet::Time{12, 0, 0, 0}};
    case object_type::kCharacterStringValue: return {bacnet::CharacterString{bacnet::kCharsetUtf8, "kWh"}};
    // Every other type, including the command object type, reads Unsigned 1.
    default: return {bacnet::Unsigned{1}};
    }
}

std::expected<ServedDevice, std::string> served_device_of_image(std::span<const std::uint8_t> bank3)
{
    try {
        const auto parts = compiler::locate_parts(compiler::ImageKind::Bank3, bank3);
        compiler::SettingsReading settings;
        compiler::read_newer_settings(settings, *parts.settings, false);
        const auto& s = settings.settings;
        const bool mstp = is_mstp_type(s.BACnet_Type);
        ServedDevice device;
        // A device id that does not parse as a 32-bit integer falls back to instance 0.
        device.instance = static_cast<std::uint32_t>(int32_or(mstp ? s.BACnet_Ser_DEV_IDE : s.BACnet_DEV_IDE, 0));
        device.name = utf8_to_low_bytes(mstp ? s.BACnet_Ser_NAME_STA : s.BACnet_NAME_STA);
        const auto records = compiler::read_object_table(*parts.objects);
        const auto types = record_types(compiler::settings_group_counts(*parts.settings), records);
        if (types.size() != records.size())
            return std::unexpected("the group counts of the settings block (" + std::to_string(types.size())
                                   + " objects) do not fit the " + std::to_string(records.size())
                                   + " object records");
        std::map<std::uint16_t, std::uint32_t> next_instance;
        for (std::size_t i = 0; i < records.size(); ++i) {
            // operator[] starts each type's counter at 0, so AI, AI, DT become AI 0, AI 1, DT 0.
            const ObjectId id{types[i], next_instance[types[i]]++};
            device.objects.push_back({id, records[i].name, records[i].unit, fixed_present_value(id.type, id.instance)});
        }
        return device;
    } catch (const compiler::ImageFault& fault) {
        return std::unexpected(std::string(fault.what()));
    }
}

std::expected<ServedDevice, std::string> load_served_device(const std::filesystem::path& bin_dir)
{
    const auto file = bin_dir / compiler::image_file_name(compiler::ImageKind::Bank3);
    const auto bytes = read_whole_file(file);
    if (!bytes)
        return std::unexpected(bytes.error());
    const std::span<const std::uint8_t> image(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    // The image must be recognised by file name and content before it is parsed.
    if (const auto kind = compiler::recognise_image(file.filename().string(), image); !kind)
        return std::unexpected(kind.error());
    auto device = served_device_of_image(image);
    // Parse errors are prefixed with the file path; read and recognition errors are returned
    // unchanged.
    if (!device)
        return std::unexpected(file.string() + ": " + device.error());
    return device;
}

} // namespace tessaril::sim
