/*
 * Tests Controllo_Dati_New_Var, which checks a variable page field by field in a fixed order. It
 * returns either the variable the page describes or the number of the first failing message, from
 * 327 for the storage number up to 335 for the VIFE. A default VariablePageInput passes every
 * check, so each row is a lambda that edits a fresh default page and names the expected message.
 * The tables cover numeric ranges, the rules linking data type, dimension, type of data, VIFE and
 * post operation, and the order in which two failures are reported.
 */
#include "core/mbus_network/variable_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace tessaril {
namespace {

// edit receives the default page by reference and changes only what the case is about.
struct VariableCase {
    const char* name;
    std::function<void(VariablePageInput&)> edit;
    std::optional<int> message;
};

void PrintTo(const VariableCase& c, std::ostream* out) { *out << c.name; }

class ControlloDatiNewVar : public testing::TestWithParam<VariableCase> {};

TEST_P(ControlloDatiNewVar, GivesTheFirstFailingMessage)
{
    VariablePageInput page; // a new variable's page: every check passes
    GetParam().edit(page);
    const auto checked = Controllo_Dati_New_Var(page);
    // Turns the expected result into an optional message number, so accepted and refused rows
    // share one comparison.
    EXPECT_EQ(checked ? std::nullopt : std::optional<int>(checked.error()), GetParam().message);
}

// The page as the rule parses it: every field from its control, numbers in any
// notation the edits take, and what the page does not show of the variable kept.
TEST(ControlloDatiNewVarResult, IsTheVariableThePageDescribes)
{
    VariablePageInput page;
    page.enable = false;
    page.description = "Flow";
    page.vif_ascii = "l/h";
    // Numbers take decimal, 0x hex and $ hex: "0xFFFFFFFF" becomes 4294967295, "$10" becomes 16
    // and "0x3E" becomes 62.
    page.storage_text = "0xFFFFFFFF";
    page.tariff_text = "$10";
    page.length_text = "12";
    page.position_text = "100";
    page.unit_text = "0x3E";
    page.type_of_data = 21;
    page.function_field = 2;
    page.dimension = 7;
    page.unita = 10;
    page.vife = 125;
    page.bacnet_data_type = 3;
    page.post_operation = 0;
    page.bcd_to_int = true;
    TVariabile shown;
    shown.Kept.attributes = {{"Note", "calibrated"}};

    // expected starts as a copy of shown, so the Kept attributes the page does not show must come
    // through unchanged.
    TVariabile expected = shown;
    expected.Enable = false;
    expected.Description = "Flow";
    expected.VIF_ASCII = "l/h";
    expected.Storage_Number = 4294967295u;
    expected.Tariff = 16;
    expected.Length = 12;
    expected.Position = 100;
    expected.BACnet_EngUnit = 62;
    expected.Type_Of_Data = 21;
    expected.Function_Field = 2;
    expected.Dimension = 7;
    expected.Unita = 10;
    expected.VIFE = 125;
    expected.BACnet_DataType = 3;
    expected.BCDtoINT = true;
    EXPECT_EQ(Controllo_Dati_New_Var(page, shown), expected);
    // A length that is no integer is unchecked without variable length, and taken as 0.
    page.dimension = 2;
    page.length_text = "x";
    expected.Dimension = 2;
    expected.Length = 0;
    EXPECT_EQ(Controllo_Dati_New_Var(page, shown), expected);
}

// ok and refused build rows that expect acceptance or the given message number.
VariableCase ok(const char* name, std::function<void(VariablePageInput&)> edit)
{
    return {name, std::move(edit), std::nullopt};
}

VariableCase refused(const char* name, std::function<void(VariablePageInput&)> edit, int message)
{
    return {name, std::move(edit), message};
}

// g++ 12 at -O2 and above warns that the literal assigned to a page text in these
// tables may overlap the string (a known false positive of its -Wrestrict,
// GCC bug 105651); the tables only assign short literals.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"

INSTANTIATE_TEST_SUITE_P(Ranges, ControlloDatiNewVar, testing::Values(
    ok("new variable", [](auto&) {}),
    ok("storage 0", [](auto& p) { p.storage_text = "0"; }),
    ok("storage max", [](auto& p) { p.storage_text = "4294967295"; }),
    ok("storage 0xFFFFFFFF", [](auto& p) { p.storage_text = "0xFFFFFFFF"; }),
    ok("storage $FFFFFFFF", [](auto& p) { p.storage_text = "$FFFFFFFF"; }),
    refused("storage max+1", [](auto& p) { p.storage_text = "4294967296"; }, 327),
    refused("storage 0x100000000", [](auto& p) { p.storage_text = "0x100000000"; }, 327),
    refused("storage -1", [](auto& p) { p.storage_text = "-1"; }, 327),
    refused("storage empty", [](auto& p) { p.storage_text = ""; }, 327),
    ok("tariff max", [](auto& p) { p.tariff_text = "1048575"; }),
    ok("tariff 0xFFFFF", [](auto& p) { p.tariff_text = "0xFFFFF"; }),
    refused("tariff max+1", [](auto& p) { p.tariff_text = "1048576"; }, 328),
    refused("tariff -1", [](auto& p) { p.tariff_text = "-1"; }, 328),
    refused("tariff letters", [](auto& p) { p.tariff_text = "T1"; }, 328),
    ok("length 0", [](auto& p) { p.dimension = 7; p.length_text = "0"; }),
    ok("length 191", [](auto& p) { p.dimension = 7; p.length_text = "191"; }),
    refused("length 192", [](auto& p) { p.dimension = 7; p.length_text = "192"; }, 329),
    refused("length -1", [](auto& p) { p.dimension = 7; p.length_text = "-1"; }, 329),
    ok("length unchecked without variable length",
       [](auto& p) { p.dimension = 2; p.length_text = "x"; }),
    ok("position 1", [](auto& p) { p.position_text = "1"; }),
    ok("position 100", [](auto& p) { p.position_text = "100"; }),
    ok("position $64", [](auto& p) { p.position_text = "$64"; }),
    refused("position 0 while hidden", [](auto& p) { p.position_text = "0"; }, 330),
    refused("position 101", [](auto& p) { p.position_text = "101"; }, 330),
    refused("position 0 by position",
            [](auto& p) { p.by_position = true; p.position_text = "0"; }, 330),
    ok("unit 0", [](auto& p) { p.unit_text = "0"; }),
    ok("unit 65535", [](auto& p) { p.unit_text = "65535"; }),
    ok("unit 0xFFFF", [](auto& p) { p.unit_text = "0xFFFF"; }),
    refused("unit 65536", [](auto& p) { p.unit_text = "65536"; }, 331),
    refused("unit -1", [](auto& p) { p.unit_text = "-1"; }, 331),
    refused("unit empty", [](auto& p) { p.unit_text = ""; }, 331)));

// String data type 3 needs dimension 7 only when by_position is set (332). A post operation other
// than 0 passes only where the variable would become Analog Input: data type 0 by position, type
// of data 18, and, under type 19, VIFE 38, 39, 51 and 69. The other cases give 333, 334 or 335.
INSTANTIATE_TEST_SUITE_P(DataTypeAndPostOperation, ControlloDatiNewVar, testing::Values(
    refused("string needs variable length",
            [](auto& p) { p.by_position = true; p.bacnet_data_type = 3; p.dimension = 1; }, 332),
    ok("string with variable length",
       [](auto& p) { p.by_position = true; p.bacnet_data_type = 3; p.dimension = 7; }),
    ok("string position hidden by type",
       [](auto& p) { p.bacnet_data_type = 3; p.dimension = 1; }),
    ok("post operation on analog input",
       [](auto& p) { p.by_position = true; p.post_operation = 1; }),
    refused("post operation on datetime",
            [](auto& p) { p.by_position = true; p.bacnet_data_type = 1; p.post_operation = 7; },
            333),
    refused("post operation on string",
            [](auto& p) {
                p.by_position = true; p.bacnet_data_type = 3; p.dimension = 7;
                p.post_operation = 18;
            },
            333),
    ok("by position ignores type of data",
       [](auto& p) { p.by_position = true; p.type_of_data = 20; p.post_operation = 1; }),
    ok("post operation type 18", [](auto& p) { p.type_of_data = 18; p.post_operation = 1; }),
    refused("post operation type 20", [](auto& p) { p.type_of_data = 20; p.post_operation = 1; },
            334),
    refused("post operation type 25", [](auto& p) { p.type_of_data = 25; p.post_operation = 1; },
            334),
    ok("type 20 without post operation", [](auto& p) { p.type_of_data = 20; }),
    refused("vife 40", [](auto& p) { p.type_of_data = 19; p.vife = 40; p.post_operation = 7; },
            335),
    refused("vife 37", [](auto& p) { p.type_of_data = 19; p.vife = 37; p.post_operation = 1; },
            335),
    ok("vife 38", [](auto& p) { p.type_of_data = 19; p.vife = 38; p.post_operation = 1; }),
    ok("vife 39", [](auto& p) { p.type_of_data = 19; p.vife = 39; p.post_operation = 1; }),
    refused("vife 50", [](auto& p) { p.type_of_data = 19; p.vife = 50; p.post_operation = 1; },
            335),
    ok("vife 51", [](auto& p) { p.type_of_data = 19; p.vife = 51; p.post_operation = 7; }),
    ok("vife 69", [](auto& p) { p.type_of_data = 19; p.vife = 69; p.post_operation = 1; }),
    refused("vife 70", [](auto& p) { p.type_of_data = 19; p.vife = 70; p.post_operation = 1; },
            335),
    ok("vife 40 without post operation", [](auto& p) { p.type_of_data = 19; p.vife = 40; })));

// Two failing values: the earlier check reports.
INSTANTIATE_TEST_SUITE_P(Order, ControlloDatiNewVar, testing::Values(
    refused("storage before tariff",
            [](auto& p) { p.storage_text = "x"; p.tariff_text = "x"; }, 327),
    refused("tariff before length",
            [](auto& p) { p.tariff_text = "x"; p.dimension = 7; p.length_text = "x"; }, 328),
    refused("length before position",
            [](auto& p) { p.dimension = 7; p.length_text = "x"; p.position_text = "0"; }, 329),
    refused("position before unit", [](auto& p) { p.position_text = "0"; p.unit_text = "x"; },
            330),
    refused("unit before string",
            [](auto& p) {
                p.unit_text = "x"; p.by_position = true; p.bacnet_data_type = 3; p.dimension = 1;
            },
            331),
    refused("string before post operation",
            [](auto& p) {
                p.by_position = true; p.bacnet_data_type = 3; p.dimension = 1;
                p.post_operation = 1;
            },
            332)));
#pragma GCC diagnostic pop

} // namespace
} // namespace tessaril
