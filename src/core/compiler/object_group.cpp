#include "core/compiler/object_group.h"

#include <stdexcept>

namespace tessaril::compiler {
namespace {

// `VIFE` groups of "By Type" variables with type of data 19 in the first-generation
// and MS/TP images; a value in no row is a positive-integer value.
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
constexpr std::uint8_t kTypeInVife = 19;
constexpr std::uint8_t kVariableLength = 7;

ObjectGroup legacy_vife_group(std::uint8_t vife)
{
    for (const auto& row : kLegacyVifeGroups)
        if (vife >= row.first && vife <= row.last)
            return row.group;
    return ObjectGroup::PositiveInteger;
}

// The object-kind rule shared with the EDE export.
ObjectGroup shared_kind(const VariableKindInput& v)
{
    if (v.dimension == kVariableLength)
        return ObjectGroup::CharacterString;
    if (v.var_list_type == 1) {
        switch (v.bacnet_data_type) {
        case 0: return ObjectGroup::AnalogInput;
        case 1: return ObjectGroup::DateTime;
        case 2: return ObjectGroup::PositiveInteger;
        default: return ObjectGroup::None;
        }
    }
    const auto t = v.type_of_data;
    if (t <= 18)
        return ObjectGroup::AnalogInput;
    if (t == 20)
        return ObjectGroup::DateTime;
    if (t >= 21 && t <= 25)
        return ObjectGroup::PositiveInteger;
    if (t > 25)
        return ObjectGroup::None;
    const auto e = v.vife;
    if (e == 0 || e >= 147)
        return ObjectGroup::None;
    if (e == 38 || e == 39 || (e >= 51 && e <= 69) || e == 131 || (e >= 137 && e <= 146))
        return ObjectGroup::AnalogInput;
    if (e == 50)
        return ObjectGroup::DateTime;
    return ObjectGroup::PositiveInteger;
}

} // namespace

ObjectGroup classify_variable(const VariableKindInput& variable, ImageGeneration generation)
{
    // The older images group "By Type" variables whose quantity is in the VIFE by
    // their own table; every other variable follows the shared rule.
    if (generation == ImageGeneration::Legacy && variable.var_list_type == 0
        && variable.dimension != kVariableLength && variable.type_of_data == kTypeInVife)
        return legacy_vife_group(variable.vife);
    return shared_kind(variable);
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
    switch (group) {
    case ObjectGroup::AnalogInput: return 0;
    case ObjectGroup::DateTime: return 44;
    case ObjectGroup::PositiveInteger: return 48;
    case ObjectGroup::CharacterString: return 40;
    case ObjectGroup::None: break;
    }
    throw std::invalid_argument("a variable of no group has no BACnet object type");
}

} // namespace tessaril::compiler
