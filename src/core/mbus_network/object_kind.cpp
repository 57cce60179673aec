#include "core/mbus_network/object_kind.h"

#include "core/mbus_network/value_lists.h"

namespace tessaril {
namespace {

struct VifeKind {
    std::uint8_t first;
    std::uint8_t last;
    ObjectKind kind;
};

// Kinds of "Type of  Data in VIFE" variables by VIFE byte; any byte not listed
// is a positive integer value.
constexpr VifeKind kByVife[] = {
    {0, 0, ObjectKind::None},
    {38, 39, ObjectKind::AnalogInput},
    {50, 50, ObjectKind::DateTimeValue},
    {51, 69, ObjectKind::AnalogInput},
    {131, 131, ObjectKind::AnalogInput},
    {137, 146, ObjectKind::AnalogInput},
    {147, 255, ObjectKind::None},
};

ObjectKind kind_by_vife(std::uint8_t vife)
{
    for (const auto& row : kByVife)
        if (vife >= row.first && vife <= row.last)
            return row.kind;
    return ObjectKind::PositiveIntegerValue;
}

ObjectKind kind_by_data_type(std::uint8_t data_type)
{
    switch (data_type) {
    case kDataTypeAnalogInput: return ObjectKind::AnalogInput;
    case kDataTypeDateTime: return ObjectKind::DateTimeValue;
    case kDataTypePositiveInteger: return ObjectKind::PositiveIntegerValue;
    default: return ObjectKind::None;
    }
}

ObjectKind kind_by_type_of_data(std::int32_t type_of_data, std::uint8_t vife)
{
    // A position outside the type-of-data list (negative or past its end) names no quantity.
    if (type_of_data < 0 || type_of_data >= static_cast<std::int32_t>(type_of_data_list().size()))
        return ObjectKind::None;
    if (type_of_data < kTypeInVife)
        return ObjectKind::AnalogInput;
    if (type_of_data == kTypeInVife)
        return kind_by_vife(vife);
    if (type_of_data == kTypeTimePoint)
        return ObjectKind::DateTimeValue;
    return ObjectKind::PositiveIntegerValue;
}

} // namespace

ObjectKind variable_object_kind(const TVariabile& variable, std::uint8_t var_list_type)
{
    if (variable.Dimension == kDimensionVariableLength)
        return ObjectKind::CharacterStringValue;
    // Only "By Type" nodes pick by quantity; any other list type picks by BACnet data type.
    if (var_list_type != kByType)
        return kind_by_data_type(variable.BACnet_DataType);
    return kind_by_type_of_data(variable.Type_Of_Data, variable.VIFE);
}

ObjectKind node_state_object_kind(const TNodo& node)
{
    if (node.Node_State != 1)
        return ObjectKind::None;
    return node.NS_VarType == 1 ? ObjectKind::AnalogInput : ObjectKind::PositiveIntegerValue;
}

ObjectKind ident_number_object_kind(const TNodo& node)
{
    return node.Ident_Num == 1 ? ObjectKind::PositiveIntegerValue : ObjectKind::None;
}

std::optional<std::uint16_t> bacnet_object_type(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::AnalogInput: return 0;
    case ObjectKind::DateTimeValue: return 44;
    case ObjectKind::PositiveIntegerValue: return 48;
    case ObjectKind::CharacterStringValue: return 40;
    case ObjectKind::None: break;
    }
    return std::nullopt;
}

} // namespace tessaril
