/*
 * Tests variable_object_kind, which decides the BACnet object a variable of a node becomes,
 * together with the node-state and identification objects of a node and the object type number of
 * each kind. The rules apply in order. Dimension 7 gives a character string whatever else is set.
 * A node whose Var_List_Type is not 0 goes by BACnet data type. A node with list type 0 goes by
 * type of data, and type of data 19 defers to the VIFE. Each case sets only the fields these rules
 * read, on a default TNodo and TVariabile.
 */
#include "core/mbus_network/object_kind.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tessaril {
namespace {

using enum ObjectKind;

struct KindCase {
    std::uint8_t var_list_type;
    std::int32_t dimension;
    std::uint8_t data_type;
    std::int32_t type_of_data;
    std::uint8_t vife;
    ObjectKind kind;
};

void PrintTo(const KindCase& c, std::ostream* out)
{
    *out << "list " << int(c.var_list_type) << " dim " << c.dimension << " data type "
         << int(c.data_type) << " type " << c.type_of_data << " vife " << int(c.vife);
}

class VariableObjectKind : public testing::TestWithParam<KindCase> {};

TEST_P(VariableObjectKind, FollowsTheFirstMatchingRule)
{
    const auto& c = GetParam();
    TNodo node;
    node.Var_List_Type = c.var_list_type;
    TVariabile variable;
    variable.Dimension = c.dimension;
    variable.BACnet_DataType = c.data_type;
    variable.Type_Of_Data = c.type_of_data;
    variable.VIFE = c.vife;
    EXPECT_EQ(variable_object_kind(variable, node), c.kind);
}

// Dimension 7 wins over list type, over data type, and even over type of data 19.
INSTANTIATE_TEST_SUITE_P(VariableLengthFirst, VariableObjectKind, testing::Values(
    KindCase{0, 7, 0, 0, 0, CharacterStringValue}, KindCase{0, 7, 0, 19, 0, CharacterStringValue},
    KindCase{1, 7, 0, 0, 0, CharacterStringValue}, KindCase{1, 7, 3, 0, 0, CharacterStringValue}));

// "By Position" nodes go by BACnet data type alone; type of data and VIFE do not matter.
INSTANTIATE_TEST_SUITE_P(ByPosition, VariableObjectKind, testing::Values(
    KindCase{1, 2, 0, 30, 0, AnalogInput}, KindCase{1, 2, 1, 0, 0, DateTimeValue},
    KindCase{1, 2, 2, 0, 0, PositiveIntegerValue}, KindCase{1, 2, 3, 0, 0, None},
    KindCase{1, 2, 4, 0, 0, None}, KindCase{1, 6, 0, 19, 0, AnalogInput},
    // Any list type other than "By Type" counts as "By Position".
    KindCase{2, 2, 1, 0, 0, DateTimeValue}));

// Type of data 0 and 18 give Analog Input even with data type 3 set; 20 gives DateTime; 21 to 25
// give Positive Integer; 26, 65535 and -1 give no object.
INSTANTIATE_TEST_SUITE_P(ByType, VariableObjectKind, testing::Values(
    KindCase{0, 2, 3, 0, 0, AnalogInput}, KindCase{0, 2, 0, 18, 0, AnalogInput},
    KindCase{0, 2, 0, 20, 0, DateTimeValue}, KindCase{0, 2, 0, 21, 0, PositiveIntegerValue},
    KindCase{0, 2, 0, 25, 0, PositiveIntegerValue}, KindCase{0, 2, 0, 26, 0, None},
    KindCase{0, 2, 0, 65535, 0, None}, KindCase{0, 2, 0, -1, 0, None}));

// Rows sit on both sides of each VIFE edge. 1–37, 40–49, 70–130 and 132–136 give Positive Integer;
// 38–39, 51–69, 131 and 137–146 give Analog Input; 50 gives DateTime; 0 and 147 upward give
// nothing.
INSTANTIATE_TEST_SUITE_P(ByVife, VariableObjectKind, testing::Values(
    KindCase{0, 2, 0, 19, 0, None}, KindCase{0, 2, 0, 19, 1, PositiveIntegerValue},
    KindCase{0, 2, 0, 19, 37, PositiveIntegerValue}, KindCase{0, 2, 0, 19, 38, AnalogInput},
    KindCase{0, 2, 0, 19, 39, AnalogInput}, KindCase{0, 2, 0, 19, 40, PositiveIntegerValue},
    KindCase{0, 2, 0, 19, 49, PositiveIntegerValue}, KindCase{0, 2, 0, 19, 50, DateTimeValue},
    KindCase{0, 2, 0, 19, 51, AnalogInput}, KindCase{0, 2, 0, 19, 69, AnalogInput},
    KindCase{0, 2, 0, 19, 70, PositiveIntegerValue},
    KindCase{0, 2, 0, 19, 130, PositiveIntegerValue}, KindCase{0, 2, 0, 19, 131, AnalogInput},
    KindCase{0, 2, 0, 19, 132, PositiveIntegerValue},
    KindCase{0, 2, 0, 19, 136, PositiveIntegerValue}, KindCase{0, 2, 0, 19, 137, AnalogInput},
    KindCase{0, 2, 0, 19, 146, AnalogInput}, KindCase{0, 2, 0, 19, 147, None},
    KindCase{0, 2, 0, 19, 255, None}));

// Only Node_State 1 gives a node-state object: Positive Integer for NS_VarType 0 and Analog Input
// for 1. Only Ident_Num 1 gives an identification object.
TEST(NodeObjectKinds, NodeStateAndIdentificationObjects)
{
    struct Case {
        std::uint8_t node_state;
        std::int32_t ns_var_type;
        std::uint8_t ident_num;
        ObjectKind state;
        ObjectKind ident;
    };
    const Case cases[] = {
        {0, 0, 0, None, None},
        {0, 1, 1, None, PositiveIntegerValue},
        {1, 0, 0, PositiveIntegerValue, None},
        {1, 1, 1, AnalogInput, PositiveIntegerValue},
        {2, 1, 2, None, None},
    };
    for (const auto& c : cases) {
        TNodo node;
        node.Node_State = c.node_state;
        node.NS_VarType = c.ns_var_type;
        node.Ident_Num = c.ident_num;
        EXPECT_EQ(node_state_object_kind(node), c.state) << int(c.node_state) << ' ' << c.ns_var_type;
        EXPECT_EQ(ident_number_object_kind(node), c.ident) << int(c.ident_num);
    }
}

TEST(BacnetObjectType, NumbersTheFourKinds)
{
    EXPECT_EQ(bacnet_object_type(AnalogInput), 0);
    EXPECT_EQ(bacnet_object_type(DateTimeValue), 44);
    EXPECT_EQ(bacnet_object_type(PositiveIntegerValue), 48);
    EXPECT_EQ(bacnet_object_type(CharacterStringValue), 40);
    // None has no object type, so it maps to std::nullopt rather than a number.
    EXPECT_EQ(bacnet_object_type(None), std::nullopt);
}

} // namespace
} // namespace tessaril
