#pragma once
// BACnet_BDT.xml: the broadcast distribution table. The first node of the document
// is the root BACnet_BDT; each of its children is one table row whose cells are the
// attributes Enable, IP_Address, SubNet_Mask, Port and Mnemonic.

#include "core/mbus_network/bdt_row.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaril {

// One entry per child node of the root, in order, at most ten. A child element gives
// its attributes (a missing attribute is an empty text); any other node gives nothing.
using BdtEntries = std::vector<std::optional<BdtRow>>;

// The entries of a BACnet_BDT.xml document; none when it is not well-formed XML.
BdtEntries parse_bdt_entries(std::string_view xml);

// The entries of a BACnet_BDT.xml file; none when it is missing, unreadable or not well-formed.
BdtEntries read_bdt_entries(const std::filesystem::path& file);

// The BACnet_BDT.xml document of `rows`, exactly as written to disk: the rows in
// order up to the first one with a blank IP address, each value as typed.
std::string bdt_text(std::span<const BdtRow> rows);

// Writes `rows` to `file` safely; the error names the file and the reason.
[[nodiscard]] std::expected<void, std::string> save_bdt_file(const std::filesystem::path& file,
                                                             std::span<const BdtRow> rows);

} // namespace tessaril
