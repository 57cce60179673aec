#pragma once
// What the compiler takes from a configuration folder: the ParGen.xml elements
// looked up by name, the used nodes of M_Bus.xml as the compiler and the export
// read them, and the rows of BACnet_BDT.xml.

#include "core/comm_settings/pargen_file.h"
#include "core/mbus_network/bdt_file.h"
#include "core/mbus_network/network_records.h"
#include "core/mbus_network/wireless_attributes.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaril::compiler {

// ParGen.xml as the compiler reads it: each element looked up by name under the
// root, with the compiler's own defaults applied by the caller.
class SettingsFile {
public:
    SettingsFile() = default;
    explicit SettingsFile(ParGenValues elements)
        : exists_(true), elements_(std::move(elements))
    {
    }

    // Whether ParGen.xml exists.
    bool exists() const { return exists_; }
    // The element's text, or nothing when the element is missing.
    std::optional<std::string_view> text(std::string_view element) const;
    // The element's text read as an integer, or nothing when missing or not an integer.
    std::optional<std::int32_t> number(std::string_view element) const;
    // The element's text read as an integer, or `fallback`.
    std::int32_t number_or(std::string_view element, std::int32_t fallback) const;
    // True exactly when the element's text is "1".
    bool flag(std::string_view element) const;

private:
    bool exists_ = false;
    ParGenValues elements_;
};

// One used node as the compiler and the export read it (enabled, with only its
// enabled variables), and the wireless attributes only the compiler reads.
struct InputNode {
    TNodo node;
    WirelessAttributes wireless;
};

struct ConfigurationInput {
    SettingsFile settings;
    std::vector<InputNode> nodes;
    BdtEntries broadcast_entries;        // the first ten rows of BACnet_BDT.xml
    std::size_t broadcast_row_count = 0; // every row of the file
};

// File names of a configuration folder.
inline constexpr std::string_view kParGenFile = "ParGen.xml";
inline constexpr std::string_view kMBusFile = "M_Bus.xml";
inline constexpr std::string_view kBdtFile = "BACnet_BDT.xml";

// ParGen.xml as the compiler and the export read it: a missing file gives a
// SettingsFile that does not exist; an unreadable one is an error naming it.
[[nodiscard]] std::expected<SettingsFile, std::string> read_settings_file(const std::filesystem::path& file);

// The used nodes of M_Bus.xml in file order, read by the shared reader of the
// compiler and the export, with their wireless attributes. A missing file is an
// empty network; an unreadable one is an error naming it and the reason.
[[nodiscard]] std::expected<std::vector<InputNode>, std::string> read_used_nodes(const std::filesystem::path& file);

// Reads the three files of `project`. A missing file gives its defaults; any other
// name that is not a readable regular file (a folder, a FIFO, a device, a dangling
// link, a link loop) or a file that cannot be parsed is an error naming it and the reason.
[[nodiscard]] std::expected<ConfigurationInput, std::string> read_configuration(
    const std::filesystem::path& project);

} // namespace tessaril::compiler
