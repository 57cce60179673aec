/*
 * Tests the engineering unit lookups. Found_BACnet_EngUnits picks a default unit code from a type
 * of data and a VIFE, and Desc_Unit names a unit code. quantity_groups splits the codes into
 * groups, and unit_of_group_entry with unit_list_text turns a group and a list position into a
 * code and its list text. Every expected value is written out as a table of cases.
 */
#include "core/mbus_network/default_eng_unit.h"
#include "core/mbus_network/unit_catalogue.h"

#include <gtest/gtest.h>

#include <map>

namespace tessaril {
namespace {

// The two inputs and the unit code the lookup must return.
struct DefaultUnitCase {
    std::int32_t type_of_data;
    std::int32_t vife;
    std::int32_t unit;
};

class FoundBacnetEngUnits : public testing::TestWithParam<DefaultUnitCase> {};

TEST_P(FoundBacnetEngUnits, GivesTheQuantitysUnit)
{
    EXPECT_EQ(Found_BACnet_EngUnits(GetParam().type_of_data, GetParam().vife), GetParam().unit)
        << "type " << GetParam().type_of_data << " vife " << GetParam().vife;
}

// Types 17, 20, 21, 25 and 26 and -1 fall back to 95, which Desc_Unit names "no-units".
INSTANTIATE_TEST_SUITE_P(ByTypeOfData, FoundBacnetEngUnits, testing::Values(
    DefaultUnitCase{0, 0, 18}, DefaultUnitCase{1, 0, 16}, DefaultUnitCase{2, 0, 80},
    DefaultUnitCase{3, 0, 39}, DefaultUnitCase{4, 0, 95}, DefaultUnitCase{5, 0, 95},
    DefaultUnitCase{6, 0, 47}, DefaultUnitCase{7, 0, 95}, DefaultUnitCase{8, 0, 135},
    DefaultUnitCase{9, 0, 165}, DefaultUnitCase{10, 0, 85}, DefaultUnitCase{11, 0, 44},
    DefaultUnitCase{12, 0, 62}, DefaultUnitCase{13, 0, 62}, DefaultUnitCase{14, 0, 63},
    DefaultUnitCase{15, 0, 62}, DefaultUnitCase{16, 0, 55}, DefaultUnitCase{17, 0, 95},
    DefaultUnitCase{20, 0, 95}, DefaultUnitCase{21, 0, 95}, DefaultUnitCase{25, 0, 95},
    DefaultUnitCase{26, 0, 95}, DefaultUnitCase{-1, 0, 95},
    // The VIFE only matters for "Type of  Data in VIFE".
    DefaultUnitCase{0, 38, 18}, DefaultUnitCase{4, 51, 95}));

// Only the listed VIFEs of type 19 map to other units. Their neighbours and out-of-range values
// such as 0, 255 and -1 give 95.
INSTANTIATE_TEST_SUITE_P(ByVife, FoundBacnetEngUnits, testing::Values(
    DefaultUnitCase{19, 0, 95}, DefaultUnitCase{19, 37, 95}, DefaultUnitCase{19, 38, 5},
    DefaultUnitCase{19, 39, 3}, DefaultUnitCase{19, 40, 95}, DefaultUnitCase{19, 50, 95},
    DefaultUnitCase{19, 51, 146}, DefaultUnitCase{19, 52, 95}, DefaultUnitCase{19, 56, 95},
    DefaultUnitCase{19, 57, 83}, DefaultUnitCase{19, 58, 95}, DefaultUnitCase{19, 59, 89},
    DefaultUnitCase{19, 60, 192}, DefaultUnitCase{19, 61, 49}, DefaultUnitCase{19, 62, 95},
    DefaultUnitCase{19, 63, 64}, DefaultUnitCase{19, 67, 64}, DefaultUnitCase{19, 68, 62},
    DefaultUnitCase{19, 69, 47}, DefaultUnitCase{19, 70, 101}, DefaultUnitCase{19, 71, 100},
    DefaultUnitCase{19, 72, 95}, DefaultUnitCase{19, 255, 95}, DefaultUnitCase{19, -1, 95}));

TEST(DescUnit, NamesEveryUnitAndUnknownOutsideTheCatalogue)
{
    // Desc_Unit answers "unknown" for 207 and for anything outside 0..236, while unit_list_text
    // below gives "per-mille" for 207 and different spellings for 139 and 172.
    const std::pair<std::int32_t, std::string_view> cases[] = {
        {0, "square-meters"}, {51, "housepower"}, {62, "degrees-Celsius"}, {95, "no-units"},
        {135, "cubic-meters-per-hour"}, {139, "megajoules-hours-per-square-meter"},
        {172, "ohm-meters"}, {206, "millimeters-of-water"}, {207, "unknown"},
        {208, "grams-per-gram"}, {236, "minutes-per-degree-kelvin"}, {237, "unknown"},
        {300, "unknown"}, {-1, "unknown"}, {65535, "unknown"}};
    for (const auto& [unit, name] : cases)
        EXPECT_EQ(Desc_Unit(unit), name) << unit;
}

TEST(QuantityGroups, HoldEveryUnitExactlyOnce)
{
    std::map<std::int32_t, int> seen;
    for (const auto& group : quantity_groups())
        for (const auto unit : group.units)
            ++seen[unit];
    // 237 distinct codes with minimum 0 and maximum 236 means every code from 0 to 236 appears,
    // and the loop below shows each appears once.
    ASSERT_EQ(seen.size(), 237u);
    EXPECT_EQ(seen.begin()->first, 0);
    EXPECT_EQ(seen.rbegin()->first, 236);
    for (const auto& [unit, count] : seen)
        EXPECT_EQ(count, 1) << unit;
}

struct GroupEntryCase {
    std::int32_t group;
    std::int32_t position;
    std::int32_t unit;
    std::string_view list_text;
};

class UnitOfGroupEntry : public testing::TestWithParam<GroupEntryCase> {};

TEST_P(UnitOfGroupEntry, GivesTheUnitAndItsListText)
{
    const auto& c = GetParam();
    EXPECT_EQ(unit_of_group_entry(c.group, c.position), c.unit);
    EXPECT_EQ(unit_list_text(c.unit), c.list_text);
}

// Positions are 0-based within a group. A group or position outside the table yields code 0, whose
// list text is "square-meters".
INSTANTIATE_TEST_SUITE_P(Table, UnitOfGroupEntry, testing::Values(
    GroupEntryCase{0, 0, 166, "meters-per-second-per-second"},
    GroupEntryCase{1, 0, 0, "square-meters"}, GroupEntryCase{1, 1, 116, "square-centimeters"},
    GroupEntryCase{1, 2, 1, "square-feet"}, GroupEntryCase{1, 3, 115, "square-inches"},
    GroupEntryCase{3, 11, 172, "ohms-meters"},
    GroupEntryCase{16, 0, 62, "degrees-Celsius"},
    GroupEntryCase{22, 9, 139, "megajoules-per-square-meter"},
    GroupEntryCase{22, 10, 140, "megajoules-per-square-foot"},
    GroupEntryCase{22, 29, 207, "per-mille"},
    GroupEntryCase{22, 58, 236, "minutes-per-degree-kelvin"},
    // No unit selected.
    GroupEntryCase{22, 59, 0, "square-meters"}, GroupEntryCase{0, -1, 0, "square-meters"},
    GroupEntryCase{23, 0, 0, "square-meters"}, GroupEntryCase{-1, 0, 0, "square-meters"}));

} // namespace
} // namespace tessaril
