/*
 * Tests the fixed text lists behind the network editor's choices. A configuration stores positions
 * in these lists, so an entry moved, added or dropped would change the meaning of stored values.
 * One test checks that each named position constant points at the text it stands for. A table
 * checks chosen entries of every list, and a last test checks function_field_code.
 */
#include "core/mbus_network/value_lists.h"
#include "core/mbus_network/network_records.h"

#include <gtest/gtest.h>

namespace tessaril {
namespace {

// The named positions must point at the entries whose meaning they carry.
TEST(ValueLists, NamedPositionsPointAtTheirEntries)
{
    EXPECT_EQ(type_of_data_list()[kTypeInVife], "Type of  Data in VIFE");
    EXPECT_EQ(type_of_data_list()[kTypeTimePoint], "Time Point");
    EXPECT_EQ(type_of_data_list()[kTypeVifAscii], "VIF is in ASCII");
    EXPECT_EQ(dimension_list()[kDimensionVariableLength], "Variable Length");
    EXPECT_EQ(bacnet_data_type_list()[kDataTypeAnalogInput], "Analog Input");
    EXPECT_EQ(bacnet_data_type_list()[kDataTypeDateTime], "DateTime");
    EXPECT_EQ(bacnet_data_type_list()[kDataTypePositiveInteger], "Positive Integer");
    EXPECT_EQ(bacnet_data_type_list()[kDataTypeString], "String");
    EXPECT_EQ(post_operation_list()[kPostOperationNone], "None");
}

// Holds a pointer to the function that returns the list, so each row names its list and the span
// is fetched inside the test.
struct ListEntry {
    std::span<const std::string_view> (*list)();
    std::size_t position;
    std::string_view text;
};

class ValueListEntry : public testing::TestWithParam<ListEntry> {};

TEST_P(ValueListEntry, HoldsTheStoredPositionsText)
{
    const auto list = GetParam().list();
    // ASSERT stops the case before indexing when the list is shorter than the position.
    ASSERT_LT(GetParam().position, list.size());
    EXPECT_EQ(list[GetParam().position], GetParam().text);
}

// The ends of each list and the borders between the groups of the VIFE list,
// where a missing or doubled entry would shift every stored position after it.
INSTANTIATE_TEST_SUITE_P(Table, ValueListEntry, testing::Values(
    ListEntry{type_of_data_list, 0, "Energy (Wh)"},
    ListEntry{type_of_data_list, 2, "Volume (m\xC2\xB3)"},
    ListEntry{type_of_data_list, 12, "Flow Temperature (\xC2\xB0" "C)"},
    ListEntry{type_of_data_list, 17, "Averaging Duration "},
    ListEntry{type_of_data_list, 25, "Bus Address"},
    ListEntry{function_list, 1, "Minimun Value"},
    ListEntry{function_list, 3, "Value During Error State"},
    ListEntry{dimension_list, 3, "64"}, ListEntry{dimension_list, 4, "24"},
    ListEntry{dimension_list, 6, "32 Real"},
    ListEntry{unit_list, 10, "10"},
    ListEntry{post_operation_list, 6, " : 1000000"}, ListEntry{post_operation_list, 7, " * 10"},
    ListEntry{post_operation_list, 15, " * 1000000000"},
    ListEntry{post_operation_list, 16, " : 10000000"},
    ListEntry{post_operation_list, 18, " : 1000000000"},
    ListEntry{vife_list, 0, "Not Selected"},
    ListEntry{vife_list, 1, "Credit of the nominal local legal currency units"},
    ListEntry{vife_list, 38, "Volts "}, ListEntry{vife_list, 40, "Reset counter"},
    ListEntry{vife_list, 50, "Date and time of battery change"},
    ListEntry{vife_list, 51, "Energy MWh"},
    ListEntry{vife_list, 68, "Cold/Worm Temperature Limit \xC2\xB0" "C"},
    ListEntry{vife_list, 69, "Cumul. count max power"},
    ListEntry{vife_list, 70, "per second"},
    ListEntry{vife_list, 107, "next VIFE's and data of this block are manufacturer specific"},
    ListEntry{vife_list, 108, "None"},
    ListEntry{vife_list, 125, "Premature end of record "},
    ListEntry{node_state_kind_list, 1, "Analog Input"},
    ListEntry{swap_ident_list, 1, "Type 1"},
    ListEntry{var_list_type_list, kByPosition, "By Position"}));

TEST(FunctionFieldCode, ExchangesMinimumAndMaximumOnly)
{
    // Position 1 and code 2 swap; every other value shown maps to itself. Checking both directions
    // shows that the mapping undoes itself.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {7, 7}};
    for (const auto& [position, code] : cases) {
        EXPECT_EQ(function_field_code(position), code) << position;
        EXPECT_EQ(function_field_code(code), position) << code;
    }
}

} // namespace
} // namespace tessaril
