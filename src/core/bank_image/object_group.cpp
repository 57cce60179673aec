#include "core/bank_image/object_group.h"

#include "core/mbus_network/value_lists.h"

#include <stdexcept>
#include <utility>

namespace tessaril::compiler {
namespace {

// `VIFE` groups of "By Type" variables whose quantity is in the VIFE, in the
// first-generation and MS/TP images; a value in no row is a positive-integer value.
struct VifeRange {
    std::uint8_t first;
    std::uint8_t last;
    ObjectGroup group;
};
constexpr VifeRange kLegacyVifeGroups[] = {
    {0, 0, ObjectGroup::None},
    {38, 39, ObjectGroup::AnalogInput},
    {50, 50, ObjectGroup::DateTime},
    {51, 69, ObjectGroup::AnalogInput},
    {126, 255, ObjectGroup::None},
};

ObjectGroup legacy_vife_group(std::uint8_t vife)
{
    for (const auto& row : kLegacyVifeGroups)
        if (vife >= row.first && vife <= row.last)
            return row.group;
    return ObjectGroup::PositiveInteger;
}

// The group that holds the objects of each kind.
constexpr std::pair<ObjectKind, ObjectGroup> kGroupOfKind[] = {
    {ObjectKind::AnalogInput, ObjectGroup::AnalogInput},
    {ObjectKind::DateTimeValue, ObjectGroup::DateTime},
    {ObjectKind::PositiveIntegerValue, ObjectGroup::PositiveInteger},
    {ObjectKind::CharacterStringValue, ObjectGroup::CharacterString},
};

} // namespace

ObjectGroup group_of(ObjectKind kind)
{
    for (const auto& [k, group] : kGroupOfKind)
        if (k == kind)
            return group;
    return ObjectGroup::None;
}

ObjectGroup classify_variable(const TVariabile& variable, const TNodo& node, ImageGeneration generation)
{
    // The older images group "By Type" variables whose quantity is in the VIFE by
    // their own table; every other variable follows the shared object-kind rule.
    if (generation == ImageGeneration::Legacy && node.Var_List_Type == kByType
        && variable.Dimension != kDimensionVariableLength && variable.Type_Of_Data == kTypeInVife)
        return legacy_vife_group(variable.VIFE);
    return group_of(variable_object_kind(variable, node));
}

std::uint32_t data_size(ObjectGroup group, std::uint8_t length)
{
    switch (group) {
    case ObjectGroup::None: return 0;
    case ObjectGroup::AnalogInput: return 4;
    case ObjectGroup::DateTime: return 8;
    case ObjectGroup::PositiveInteger: return 4;
    case ObjectGroup::CharacterString: return length;
    }
    return 0;
}

std::uint16_t bacnet_object_type(ObjectGroup group)
{
    for (const auto& [kind, g] : kGroupOfKind)
        if (g == group)
            return *tessaril::bacnet_object_type(kind);
    throw std::invalid_argument("a variable of no group has no BACnet object type");
}

} // namespace tessaril::compiler
