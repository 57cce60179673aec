#pragma once
// The BACnet EDE export: the list of BACnet objects the converter publishes for
// a configuration, numbered per object type in network order, and the file.

#include "core/compiler/configuration_input.h"
#include "core/ede/ede_file.h"
#include "core/mbus_network/network_records.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaril {

// What the export takes from ParGen.xml.
struct EdeSettings {
    std::string device_instance;    // BACnet_Ser_DEV_IDE over MS/TP, else BACnet_DEV_IDE; as written
    std::int32_t device_number = 1; // the instance as an integer; 1 when it is not one
    bool long_names = false;        // object names of up to 32 characters instead of 16
};

// The export's settings from ParGen.xml.
EdeSettings ede_settings(const compiler::SettingsFile& settings);

// The objects of `nodes` (the used nodes, each with its enabled variables, in
// network order), then the four device command objects.
std::vector<TBACnet_EDE_Obj> ede_objects(const EdeSettings& settings, std::span<const TNodo> nodes);

// The objects a configuration publishes: ParGen.xml as the compiler reads it,
// the export's settings from it, and the object list of the EDE file.
struct PublishedObjects {
    compiler::SettingsFile settings_file;
    EdeSettings settings;
    std::vector<TBACnet_EDE_Obj> objects;
};

// The published objects of the configuration in `project` (its ParGen.xml and
// M_Bus.xml, read as the compiler reads them). The error names the file and the
// reason; a file that exists but cannot be read gives no list.
[[nodiscard]] std::expected<PublishedObjects, std::string> read_published_objects(
    const std::filesystem::path& project);
// What an EDE object stands for: a node's state or identification object, one of
// its variables, or a device command object (no node).
struct EdeObjectSource {
    std::optional<std::size_t> node;     // position in the nodes given; none for a device command object
    std::optional<std::size_t> variable; // position in the node's Var_List; none for the node's own objects
};

struct SourcedEdeObject {
    TBACnet_EDE_Obj object;
    EdeObjectSource source;
};

// ede_objects, each object with what it stands for.
std::vector<SourcedEdeObject> sourced_ede_objects(const EdeSettings& settings, std::span<const TNodo> nodes);

// The EDE file of the configuration in `project` (its ParGen.xml and M_Bus.xml,
// read as the compiler reads them), in `layout`. `project_name` goes into the
// first line. The error names the file and the reason; a file that exists but
// cannot be read stops the export, so no partial list is made, and so does a
// configuration name, device instance or object name with a character that
// would shift a column or split a row (the error names it and the character).
[[nodiscard]] std::expected<std::string, std::string> ede_export_bytes(
    const std::filesystem::path& project, std::string_view project_name, const EdeTime& written,
    EdeLayout layout);

// Exports the configuration in `project` into `out` (see ede_export_bytes),
// written as write_file_safely writes. The error names the file and the reason.
[[nodiscard]] std::expected<void, std::string> export_ede_file(const std::filesystem::path& project,
                                                 const std::filesystem::path& out,
                                                 std::string_view project_name, const EdeTime& written,
                                                 EdeLayout layout);

} // namespace tessaril
