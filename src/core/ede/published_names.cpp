#include "core/ede/published_names.h"

#include "core/common/text_codec.h"
#include "core/mbus_network/used_network.h"

#include <algorithm>
#include <array>
#include <map>

namespace tessaril {
namespace {

void add_field_breaking(std::vector<PublishedNameFinding>& findings, const NetworkPlace& place,
                        const std::string& description)
{
    if (const auto character = field_breaking_character(description))
        findings.push_back({NameProblem::FieldBreaking, place, description, *character, {}, {}, {}});
}

// A published object: its name and, for an object of a node, its place in the
// whole network.
struct PublishedObject {
    std::string name;
    std::optional<NetworkPlace> place;
};

std::vector<PublishedObject> published_objects(std::span<const TNodo> network, const EdeSettings& settings)
{
    const auto used = used_network(network);
    std::vector<PublishedObject> objects;
    for (auto& [object, source] : sourced_ede_objects(settings, used.nodes)) {
        std::optional<NetworkPlace> place;
        if (source.node) {
            place = NetworkPlace{used.node_positions[*source.node], std::nullopt};
            if (source.variable)
                place->variable = used.variable_positions[*source.node][*source.variable];
        }
        objects.push_back({std::move(object.ObjectName), place});
    }
    return objects;
}

// The names taken so far, as the device stores them and as the EDE file writes
// them: two names equal in either form are one name to a reader of that side.
class NameRegister {
public:
    // The object that first took `object`'s name in one of its forms, or nothing;
    // registers the object under each form still free.
    const PublishedObject* taken(const PublishedObject& object)
    {
        auto device = utf8_to_low_bytes(object.name);
        device.resize(std::min(device.size(), device.find('\0'))); // the device ends a name at a zero byte
        const std::array<std::string, 2> forms{std::move(device), utf8_to_cp1252(object.name)};
        const PublishedObject* first = nullptr;
        for (std::size_t i = 0; i < forms.size(); ++i) {
            const auto [at, added] = taken_[i].try_emplace(forms[i], &object);
            if (!added && !first)
                first = at->second;
        }
        return first;
    }

private:
    std::array<std::map<std::string, const PublishedObject*>, 2> taken_;
};

} // namespace

std::vector<PublishedNameFinding> published_name_findings(std::span<const TNodo> network,
                                                          const EdeSettings& settings)
{
    std::vector<PublishedNameFinding> findings;
    for (std::size_t n = 0; n < network.size(); ++n) {
        add_field_breaking(findings, {n, std::nullopt}, network[n].Description);
        for (std::size_t v = 0; v < network[n].Var_List.size(); ++v)
            add_field_breaking(findings, {n, v}, network[n].Var_List[v].Description);
    }
    const auto objects = published_objects(network, settings);
    for (const auto& object : objects) {
        const auto forms = differing_published_forms(object.name);
        if (!forms || !object.place)
            continue;
        const auto zero = zero_byte_character(object.name);
        findings.push_back({zero ? NameProblem::ZeroByte : NameProblem::OutsideLatin1, *object.place, object.name,
                            zero.value_or(0), *forms, {}, {}});
    }
    NameRegister names;
    for (const auto& object : objects) {
        const PublishedObject* first = names.taken(object);
        if (!first)
            continue;
        // Device command objects come last, so a clash with one is reported at the node's object.
        const auto& [at, other] = object.place ? std::pair(&object, first) : std::pair(first, &object);
        if (at->place)
            findings.push_back({NameProblem::Duplicate, *at->place, at->name, 0, {}, other->place, other->name});
    }
    return findings;
}

} // namespace tessaril
