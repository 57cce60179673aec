#pragma once
// Writing the network file M_Bus.xml as the network editor does: the root,
// the version comment after it, every attribute of every node and variable.

#include "core/mbus_network/network_records.h"
#include "core/mbus_network/wireless_attributes.h"

#include <expected>
#include <filesystem>
#include <span>
#include <string>

namespace tessaril {

// The bytes of M_Bus.xml holding `nodes` in order (UTF-8, no declaration, no
// indentation). `wireless` is empty, or holds one entry per node: a wireless
// meter's node element then also carries its MBus_Type and wMBus_ attributes.
std::string network_xml_text(std::span<const TNodo> nodes,
                             std::span<const WirelessAttributes> wireless = {});

// Replaces `file` with M_Bus.xml holding `nodes` (and `wireless`, as above); on
// failure the old file stays whole and the error names the file and the reason.
[[nodiscard]] std::expected<void, std::string> write_network(
    const std::filesystem::path& file, std::span<const TNodo> nodes,
    std::span<const WirelessAttributes> wireless = {});

} // namespace tessaril
