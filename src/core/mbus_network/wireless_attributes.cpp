/*
 * Reads and writes the wireless M-Bus attributes of an M_Bus.xml node element, and tells whether a
 * node the editor kept is wireless; reading and writing use the same attribute names and handle
 * the key only when key_enabled is 1.
 */
#include "core/mbus_network/wireless_attributes.h"

#include "core/mbus_network/network_xml.h"

#include "core/common/integer_text.h"

#include <algorithm>
#include <string>

namespace tessaril {
namespace {

using namespace network_xml;

std::string key_attribute(std::size_t index)
{
    // Key attributes count from 1: index 0 gives the prefix followed by 1, and index 15 gives the
    // prefix followed by 16.
    return kWKeyPrefix + std::to_string(index + 1);
}

} // namespace

WirelessAttributes read_wireless_attributes(pugi::xml_node node)
{
    WirelessAttributes w;
    w.mbus_type = int_or(node, kMBusType, kWiredMBusType);
    w.man_id = low_bits<std::uint16_t>(int_or(node, kWManId, 0));
    w.address = low32_or(node, kWAddress, 0);
    w.version = low_bits<std::uint8_t>(int_or(node, kWVersion, 0));
    w.device_type = low_bits<std::uint8_t>(int_or(node, kWDeviceType, 0));
    w.key_enabled = low_bits<std::uint8_t>(int_or(node, kWKeyEnabled, 0));
    if (w.key_enabled == 1)
        for (std::size_t i = 0; i < w.key.size(); ++i)
            w.key[i] = low_bits<std::uint8_t>(int_or(node, key_attribute(i).c_str(), 0));
    return w;
}

bool is_wireless(const TNodo& node)
{
    const auto& kept = node.Kept.attributes;
    const auto type = std::ranges::find(kept, std::string_view(kMBusType),
                                        [](const auto& attribute) { return std::string_view(attribute.first); });
    // A node with no kept MBus_Type counts as wired, and so does one whose value does not read as
    // an integer.
    return type != kept.end() && int32_or(type->second, kWiredMBusType) != kWiredMBusType;
}

void add_wireless_attributes(pugi::xml_node node, const WirelessAttributes& w)
{
    // A wired meter gets no attributes at all, so reading the element back falls to the wired
    // default type.
    if (!w.wireless())
        return;
    add(node, kMBusType, w.mbus_type);
    add(node, kWManId, w.man_id);
    add(node, kWAddress, w.address);
    add(node, kWVersion, w.version);
    add(node, kWDeviceType, w.device_type);
    add(node, kWKeyEnabled, w.key_enabled);
    if (w.key_enabled == 1)
        for (std::size_t i = 0; i < w.key.size(); ++i)
            add(node, key_attribute(i).c_str(), w.key[i]);
}

} // namespace tessaril
