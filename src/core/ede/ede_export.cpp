#include "core/ede/ede_export.h"

#include "core/bank_image/object_group.h"
#include "core/comm_settings/comm_settings.h"
#include "core/common/integer_text.h"
#include "core/common/safe_file.h"
#include "core/common/text_codec.h"
#include "core/compiler/object_table.h"
#include "core/mbus_network/default_eng_unit.h"
#include "core/mbus_network/object_kind.h"

#include <array>

namespace tessaril {
namespace {

constexpr std::size_t kShortNameLimit = 16;
constexpr std::size_t kLongNameLimit = 32;

// The per-type instance counters, in the order of ObjectKind.
class InstanceCounters {
public:
    std::uint32_t next(ObjectKind kind) { return counters_[static_cast<std::size_t>(kind)]++; }

private:
    std::array<std::uint32_t, 5> counters_{};
};

std::string node_address(const TNodo& node)
{
    return (node.Node_ID_Type == kSecondaryAddressing ? "S-" : "P-")
           + std::to_string(address_in_use(node));
}

struct ExportContext {
    const EdeSettings& settings;
    std::vector<SourcedEdeObject>& objects;
    InstanceCounters counters;

    void add(const TNodo& node, EdeObjectSource source, ObjectKind kind, const std::string& full_name,
             std::string unit)
    {
        if (kind == ObjectKind::None)
            return;
        const auto name = utf8_prefix(full_name, settings.long_names ? kLongNameLimit : kShortNameLimit);
        const auto instance = std::to_string(counters.next(kind));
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
    if (!values.exists())
        return settings;
    const bool mstp = is_mstp_type(values.number_or("BACnet_Type", kBACnetIp));
    settings.device_instance = values.text(mstp ? "BACnet_Ser_DEV_IDE" : "BACnet_DEV_IDE").value_or("");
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
        context.add(node, {n, std::nullopt}, node_state_object_kind(node), "NS_" + node.Description, no_units);
        context.add(node, {n, std::nullopt}, ident_number_object_kind(node), "IN_" + node.Description, no_units);
        for (std::size_t v = 0; v < node.Var_List.size(); ++v) {
            const TVariabile& variable = node.Var_List[v];
            context.add(node, {n, v}, variable_object_kind(variable, node), variable.Description,
                        std::to_string(variable.BACnet_EngUnit));
        }
    }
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

std::expected<PublishedObjects, std::string> read_published_objects(const std::filesystem::path& project)
{
    auto settings = compiler::read_settings_file(project / compiler::kParGenFile);
    if (!settings)
        return std::unexpected(settings.error());
    const auto used = compiler::read_used_nodes(project / compiler::kMBusFile);
    if (!used)
        return std::unexpected(used.error());
    std::vector<TNodo> nodes;
    for (const auto& input : *used)
        nodes.push_back(input.node);
    PublishedObjects published{std::move(*settings), {}, {}};
    published.settings = ede_settings(published.settings_file);
    published.objects = ede_objects(published.settings, nodes);
    return published;
}

std::expected<std::string, std::string> ede_export_bytes(const std::filesystem::path& project,
                                                         std::string_view project_name,
                                                         const EdeTime& written, EdeLayout layout)
{
    const auto published = read_published_objects(project);
    if (!published)
        return std::unexpected(published.error());
    return ede_file_bytes(project_name, published->objects, written, layout);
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
