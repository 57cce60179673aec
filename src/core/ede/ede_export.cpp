/*
 * Builds the BACnet EDE object list for a configuration and writes it as a file. read_export_input
 * reads ParGen.xml and the used nodes of M_Bus.xml, derives the export settings, and lists the
 * objects while keeping, beside each one, what it stands for. ede_export_bytes checks the
 * configuration name, the device instance and the node object names for characters that would
 * break the file before formatting it, and export_ede_file writes those bytes. Instance numbers
 * come from one counter per object kind, shared across all nodes in order.
 */
#include "core/ede/ede_export.h"

#include "core/bank_image/object_group.h"
#include "core/comm_settings/comm_settings.h"
#include "core/common/in_quotes.h"
#include "core/common/integer_text.h"
#include "core/common/published_text.h"
#include "core/common/safe_file.h"
#include "core/common/text_codec.h"
#include "core/compiler/object_table.h"
#include "core/mbus_network/default_eng_unit.h"
#include "core/mbus_network/object_kind.h"

#include <array>

namespace tessaril {
namespace {

// Lengths passed to utf8_prefix; BACnet_Desc_Chars_Limit chooses between them.
constexpr std::size_t kShortNameLimit = 16;
constexpr std::size_t kLongNameLimit = 32;

// The per-type instance counters, in the order of ObjectKind.
class InstanceCounters {
public:
    // Post-increment, so the first object of each kind gets instance 0 and the next 1, counting
    // across all nodes.
    std::uint32_t next(ObjectKind kind) { return counters_[static_cast<std::size_t>(kind)]++; }

private:
    std::array<std::uint32_t, 5> counters_{};
};

std::string node_address(const TNodo& node)
{
    // The prefix marks secondary or primary addressing and is followed by the address in use, for
    // example "P-5".
    return (node.Node_ID_Type == kSecondaryAddressing ? "S-" : "P-")
           + std::to_string(address_in_use(node));
}

// The element of ParGen.xml that holds the device instance: the MS/TP one on an MS/TP network.
std::string_view device_instance_element(const compiler::SettingsFile& values)
{
    // When BACnet_Type is absent, the check uses kBACnetIp.
    return is_mstp_type(values.number_or("BACnet_Type", kBACnetIp)) ? "BACnet_Ser_DEV_IDE" : "BACnet_DEV_IDE";
}

struct ExportContext {
    const EdeSettings& settings;
    std::vector<SourcedEdeObject>& objects;
    InstanceCounters counters;

    void add(const TNodo& node, EdeObjectSource source, ObjectKind kind, const std::string& full_name,
             std::string unit)
    {
        // A kind with no BACnet object adds nothing and uses up no instance number.
        if (kind == ObjectKind::None)
            return;
        // The same shortened name goes into the key, the object name and the description column.
        const auto name = utf8_prefix(full_name, settings.long_names ? kLongNameLimit : kShortNameLimit);
        const auto instance = std::to_string(counters.next(kind));
        // The key joins the device instance, node address, name and instance, e.g.
        // "1000_P-5_NS_Boiler_0".
        objects.push_back({{settings.device_instance + "_" + node_address(node) + "_" + name + "_" + instance,
                            settings.device_instance, name, std::to_string(*bacnet_object_type(kind)),
                            instance, name, std::move(unit)},
                           source});
    }
};

} // namespace

EdeSettings ede_settings(const compiler::SettingsFile& values)
{
    EdeSettings settings;
    // A missing file keeps the defaults: an empty instance, number 1 and short names.
    if (!values.exists())
        return settings;
    settings.device_instance = values.text(device_instance_element(values)).value_or("");
    // A device instance that is not an integer gives device number 1.
    settings.device_number = int32_or(settings.device_instance, 1);
    settings.long_names = values.flag("BACnet_Desc_Chars_Limit");
    return settings;
}

std::vector<SourcedEdeObject> sourced_ede_objects(const EdeSettings& settings, std::span<const TNodo> nodes)
{
    std::vector<SourcedEdeObject> objects;
    ExportContext context{settings, objects, {}};
    const std::string no_units = std::to_string(kNoUnits);
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const TNodo& node = nodes[n];
        // Each node adds its state object and its identification object before its variables; the
        // NS_ and IN_ prefixes are added before the name is shortened.
        context.add(node, {n, std::nullopt}, node_state_object_kind(node), "NS_" + node.Description, no_units);
        context.add(node, {n, std::nullopt}, ident_number_object_kind(node), "IN_" + node.Description, no_units);
        for (std::size_t v = 0; v < node.Var_List.size(); ++v) {
            const TVariabile& variable = node.Var_List[v];
            context.add(node, {n, v}, variable_object_kind(variable, node), variable.Description,
                        std::to_string(variable.BACnet_EngUnit));
        }
    }
    // The device command objects come last, take their instance from their position starting at 0,
    // and have no node source.
    const auto names = compiler::device_command_names(settings.device_number, settings.long_names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto instance = std::to_string(i);
        objects.push_back({{settings.device_instance + "_" + names[i] + "_" + instance, settings.device_instance,
                            names[i], std::to_string(compiler::kCommandObjectType), instance, names[i],
                            no_units},
                           {}});
    }
    return objects;
}

std::vector<TBACnet_EDE_Obj> ede_objects(const EdeSettings& settings, std::span<const TNodo> nodes)
{
    std::vector<TBACnet_EDE_Obj> objects;
    for (auto& sourced : sourced_ede_objects(settings, nodes))
        objects.push_back(std::move(sourced.object));
    return objects;
}

namespace {

// The published objects with the used nodes they come from and, per object,
// what it stands for.
struct ExportInput {
    PublishedObjects published;
    std::vector<TNodo> nodes;
    std::vector<EdeObjectSource> sources;
};

std::expected<ExportInput, std::string> read_export_input(const std::filesystem::path& project)
{
    auto settings = compiler::read_settings_file(project / compiler::kParGenFile);
    if (!settings)
        return std::unexpected(settings.error());
    const auto used = compiler::read_used_nodes(project / compiler::kMBusFile);
    if (!used)
        return std::unexpected(used.error());
    // settings_file is moved in first, and ede_settings then reads it from the struct.
    ExportInput input{{std::move(*settings), {}, {}}, {}, {}};
    for (const auto& node : *used)
        input.nodes.push_back(node.node);
    input.published.settings = ede_settings(input.published.settings_file);
    // Objects and sources are filled in step, so index i means the same object in both lists;
    // field_breaking_problem relies on this.
    for (auto& [object, source] : sourced_ede_objects(input.published.settings, input.nodes)) {
        input.published.objects.push_back(std::move(object));
        input.sources.push_back(source);
    }
    return input;
}

std::string breaks_the_file(std::string what, char32_t character)
{
    what += " holds ";
    what += character_name(character);
    what += ", which would shift the columns or split the rows of the EDE file; no EDE file was written";
    return what;
}

// Why the EDE file of `input` under the name `project_name` would not keep its
// columns and rows: the first free text of a line that holds the separator or a
// control character (the numbers and fixed names the export adds never do).
std::optional<std::string> field_breaking_problem(std::string_view project_name, const ExportInput& input)
{
    // The checks run in a fixed order, and only the first problem found is reported.
    if (const auto character = field_breaking_character(project_name)) {
        std::string what = "The configuration name ";
        what += in_quotes(visible_text(project_name));
        return breaks_the_file(std::move(what), *character);
    }
    const auto& published = input.published;
    if (const auto character = field_breaking_character(published.settings.device_instance)) {
        std::string what = in_quotes(compiler::kParGenFile);
        what += ": the device instance ";
        what += device_instance_element(published.settings_file);
        what += " ";
        what += in_quotes(visible_text(published.settings.device_instance));
        return breaks_the_file(std::move(what), *character);
    }
    for (std::size_t i = 0; i < published.objects.size(); ++i) {
        const auto& name = published.objects[i].ObjectName;
        const auto character = field_breaking_character(name);
        const auto node = input.sources[i].node;
        // Device command objects have no node and are skipped, as are names with no breaking
        // character.
        if (!character || !node)
            continue;
        std::string what = in_quotes(compiler::kMBusFile);
        what += ": the object ";
        what += in_quotes(visible_text(name));
        what += " of node ";
        what += in_quotes(visible_text(input.nodes[*node].Description));
        what += " (";
        what += node_address(input.nodes[*node]);
        what += ")";
        return breaks_the_file(std::move(what), *character);
    }
    return std::nullopt;
}

} // namespace

std::expected<PublishedObjects, std::string> read_published_objects(const std::filesystem::path& project)
{
    auto input = read_export_input(project);
    if (!input)
        return std::unexpected(input.error());
    // Reading alone runs no field check, so names that would break the file are still returned
    // here.
    return std::move(input->published);
}

std::expected<std::string, std::string> ede_export_bytes(const std::filesystem::path& project,
                                                         std::string_view project_name,
                                                         const EdeTime& written, EdeLayout layout)
{
    const auto input = read_export_input(project);
    if (!input)
        return std::unexpected(input.error());
    // The check runs before formatting, so no bytes are produced for a configuration that would
    // break the file.
    if (auto problem = field_breaking_problem(project_name, *input))
        return std::unexpected(std::move(*problem));
    return ede_file_bytes(project_name, input->published.objects, written, layout);
}

std::expected<void, std::string> export_ede_file(const std::filesystem::path& project,
                                                 const std::filesystem::path& out,
                                                 std::string_view project_name, const EdeTime& written,
                                                 EdeLayout layout)
{
    const auto bytes = ede_export_bytes(project, project_name, written, layout);
    if (!bytes)
        return std::unexpected(bytes.error());
    return write_file_safely(out, *bytes);
}

} // namespace tessaril
