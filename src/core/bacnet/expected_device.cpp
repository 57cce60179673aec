/*
 * Builds the device a project's configuration describes from its published objects and settings
 * file. The settings file says whether the converter is MS/TP or BACnet/IP, and that choice
 * decides which keys hold the station name and instance and whether the result carries a route or
 * an address and port. The device instance is checked against the BACnet range, and a bad value
 * fails the whole read with a message naming the setting.
 */
#include "core/bacnet/expected_device.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/settings_layout.h"
#include "core/comm_settings/comm_settings.h"
#include "core/common/integer_text.h"
#include "core/common/text_codec.h"
#include "core/compiler/settings_block.h"
#include "core/ede/ede_export.h"

namespace tessaril::bacnet {
namespace {

// The largest instance a device can have: 4194303 stands for any device.
constexpr std::int32_t kLargestDeviceInstance = static_cast<std::int32_t>(kMaxInstance) - 1;

std::expected<std::uint32_t, std::string> device_instance(const EdeSettings& settings, bool mstp)
{
    // Text that does not parse, a negative number, or anything above 4194302 is rejected. For
    // example, "4194303" fails because that value means any device.
    const auto number = parse_int32(settings.device_instance);
    if (!number || *number < 0 || *number > kLargestDeviceInstance)
        return std::unexpected(std::string(compiler::kParGenFile) + ": the device instance \""
                               + settings.device_instance + "\" of "
                               + (mstp ? "BACnet_Ser_DEV_IDE" : "BACnet_DEV_IDE")
                               + " is not a BACnet device instance (0 to 4194302)");
    return static_cast<std::uint32_t>(*number);
}

std::uint16_t port_of(const compiler::SettingsFile& settings)
{
    const auto port = settings.number("BACnet_PORT");
    // A missing port, 0, or anything above 65535 falls back to kDefaultPort rather than failing.
    return port && *port > 0 && *port <= 0xFFFF ? static_cast<std::uint16_t>(*port) : kDefaultPort;
}

ExpectedObject expected_object(const TBACnet_EDE_Obj& row)
{
    // Type, instance or unit text that is missing or does not parse becomes 0, so such a row still
    // yields an object, with id 0 of type 0.
    return {{static_cast<std::uint16_t>(int32_or(row.ObjectType, 0)),
             static_cast<std::uint32_t>(int32_or(row.ObjectInstance, 0))},
            row.ObjectName,
            static_cast<std::uint32_t>(int32_or(row.UnitCode, 0))};
}

} // namespace

std::expected<ExpectedDevice, std::string> expected_device(const std::filesystem::path& project)
{
    const auto published = read_published_objects(project);
    if (!published)
        return std::unexpected(published.error());
    const auto& file = published->settings_file;
    ExpectedDevice device;
    // Without a BACnet_Type setting, the converter is taken as BACnet/IP.
    device.mstp = is_mstp_type(file.number_or("BACnet_Type", kBACnetIp));
    const auto instance = device_instance(published->settings, device.mstp);
    if (!instance)
        return std::unexpected(instance.error());
    device.instance = *instance;
    const auto name = file.text(device.mstp ? "BACnet_Ser_NAME_STA" : "BACnet_NAME_STA");
    // The station name is cut by utf8_prefix to the stored station-name width, so it compares like
    // the name the device gives back.
    device.name = utf8_prefix(name.value_or(compiler::kDefaultStationName), compiler::settings::kStationName.width);
    if (device.mstp) {
        // An MS/TP device gets no IP, because the router is the user's to give. It defaults to
        // network 1 and station 0 when the keys are absent.
        device.route = Route{static_cast<std::uint16_t>(file.number_or("BACnet_Ser_Network", 1)),
                             {static_cast<std::uint8_t>(file.number_or("BACnet_Ser_ID", 0))}};
    } else {
        device.ip = compiler::settings_octets(file, "BACnet_IP", compiler::kDefaultIp);
        device.port = port_of(file);
    }
    // Objects keep the published order, which the report's rows follow.
    for (const auto& row : published->objects)
        device.objects.push_back(expected_object(row));
    return device;
}

} // namespace tessaril::bacnet
