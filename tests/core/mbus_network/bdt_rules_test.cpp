/*
 * Tests the table check Controllo_dati, the full failure list bdt_failures, and the message
 * builders. table_of puts the rows under test into a table whose earlier rows are valid rules, so
 * each case isolates the rows it places. Each expected BdtError is a 1-based row number plus a
 * message code. The order is fixed: rows from top to bottom; within a row, address, then mask,
 * then port; and the empty-row-before-used check only after all row checks. Message texts come
 * from a lookup passed in by the caller, here english.
 */
#include "core/mbus_network/bdt_rules.h"

#include "bdt_test_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tessaril {
namespace {

struct PlacedRow {
    std::size_t number; // 1 to 10
    BdtRow row;
};

struct RuleCase {
    const char* what;
    std::vector<PlacedRow> rows; // the other rows are reset
    // nullopt means the table passes the check.
    std::optional<BdtError> expected;
};

void PrintTo(const RuleCase& c, std::ostream* out)
{
    *out << c.what;
}

// The placed rows; every other row above the last placed one holds a valid rule, so
// that only the placed rows decide, and the rows below it are reset.
BdtRows table_of(const std::vector<PlacedRow>& placed)
{
    std::size_t last = 0;
    for (const auto& p : placed)
        last = std::max(last, p.number);
    BdtRows rows;
    rows.fill(reset_bdt_row());
    for (std::size_t n = 1; n < last; ++n)
        rows[n - 1] = bdt_row("Y", ("10.0.0." + std::to_string(n)).c_str(), "255.0.0.0", "47808", "");
    // The placed rows are written after the filler, so a case can still put a blank address above
    // a later rule.
    for (const auto& p : placed)
        rows[p.number - 1] = p.row;
    return rows;
}

class BdtControlloDati : public testing::TestWithParam<RuleCase> {};

TEST_P(BdtControlloDati, GivesTheFirstRefusedRowAndItsMessage)
{
    EXPECT_EQ(Controllo_dati(table_of(GetParam().rows)), GetParam().expected);
}

// The default mask and port are valid and the mnemonic is empty, so a case changes only the values
// it names.
PlacedRow at(std::size_t n, const char* enable, const char* ip, const char* mask = "255.255.255.0",
             const char* port = "47808")
{
    return {n, bdt_row(enable, ip, mask, port, "")};
}

const auto none = std::nullopt;

// Only an Enable of exactly "Y" or "y" puts a row in force; "Y " and "" do not. Hex octets and the
// $BAC0 port pass, and the mask bits are not checked, only the four-part form. A blank address is
// skipped unless a used row follows, and that empty-row error is reported even when both rows are
// "N".
INSTANTIATE_TEST_SUITE_P(
    Rows, BdtControlloDati,
    testing::Values(
        RuleCase{"reset table", {}, none},
        RuleCase{"valid row", {at(1, "Y", "192.168.1.125")}, none},
        RuleCase{"address octet 300, in force", {at(3, "Y", "192.168.1.300")}, BdtError{3, 2126}},
        RuleCase{"address octet 300, not in force", {at(3, "N", "192.168.1.300")}, none},
        RuleCase{"lower-case y is in force", {at(3, "y", "192.168.1.300")}, BdtError{3, 2126}},
        RuleCase{"empty Enable is not in force", {at(3, "", "x")}, none},
        RuleCase{"Enable with a blank is not in force", {at(3, "Y ", "x")}, none},
        RuleCase{"blank address is skipped", {at(1, "Y", "  ", "x", "x")}, none},
        RuleCase{"three parts", {at(2, "Y", "192.168.1")}, BdtError{2, 2126}},
        RuleCase{"five parts", {at(2, "Y", "192.168.1.1.1")}, BdtError{2, 2126}},
        RuleCase{"empty octet", {at(2, "Y", "192..1.1")}, BdtError{2, 2126}},
        RuleCase{"blank before the address", {at(2, "Y", " 192.168.1.1")}, BdtError{2, 2126}},
        RuleCase{"hexadecimal octets", {at(2, "Y", "0xC0.$A8.1.1")}, none},
        RuleCase{"mask bits are not checked", {at(4, "Y", "10.0.0.1", "255.255.0.255")}, none},
        RuleCase{"mask of three parts", {at(4, "Y", "10.0.0.1", "255.255.255")}, BdtError{4, 2127}},
        RuleCase{"empty mask", {at(4, "Y", "10.0.0.1", "")}, BdtError{4, 2127}},
        RuleCase{"port 0", {at(5, "Y", "10.0.0.1", "255.0.0.0", "0")}, none},
        RuleCase{"port 65535", {at(5, "Y", "10.0.0.1", "255.0.0.0", "65535")}, none},
        RuleCase{"port $BAC0", {at(5, "Y", "10.0.0.1", "255.0.0.0", "$BAC0")}, none},
        RuleCase{"port 65536", {at(5, "Y", "10.0.0.1", "255.0.0.0", "65536")}, BdtError{5, 2128}},
        RuleCase{"port -1", {at(5, "Y", "10.0.0.1", "255.0.0.0", "-1")}, BdtError{5, 2128}},
        RuleCase{"empty port", {at(5, "Y", "10.0.0.1", "255.0.0.0", "")}, BdtError{5, 2128}},
        RuleCase{"row 10 is checked", {at(10, "Y", "10.0.0.1", "255.0.0.0", "x")},
                 BdtError{10, 2128}},
        RuleCase{"address before mask and port", {at(6, "Y", "x", "x", "x")}, BdtError{6, 2126}},
        RuleCase{"mask before port", {at(6, "Y", "1.1.1.1", "x", "x")}, BdtError{6, 2127}},
        RuleCase{"earlier row first", {at(5, "Y", "x"), at(2, "Y", "1.1.1.1", "1.1.1.1", "x")},
                 BdtError{2, 2128}},
        RuleCase{"blank row 1, bad row 2", {at(1, "Y", ""), at(2, "Y", "x")}, BdtError{2, 2126}},
        RuleCase{"empty row before a rule", {at(1, "Y", ""), at(2, "Y", "10.0.0.2")},
                 BdtError{1, kBdtEmptyRowBeforeUsed}},
        RuleCase{"empty row not in force before a rule", {at(3, "N", " "), at(4, "N", "10.0.0.4")},
                 BdtError{3, kBdtEmptyRowBeforeUsed}},
        RuleCase{"only a mnemonic below an empty row",
                 {at(2, "Y", ""), {6, bdt_row("Y", "", "", "", "spare")}},
                 BdtError{2, kBdtEmptyRowBeforeUsed}},
        RuleCase{"empty rows below the last rule", {{4, bdt_row("N", "", "", "", "")}}, none}));

// Maps message numbers to English text. at throws on an unknown number, so an unexpected code
// fails the test instead of printing empty text.
std::string english(int message)
{
    static const std::map<int, std::string> texts = {
        {2125, "Error row "},
        {2126, "!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {2127, "!! SubNet Mask must be a valid Mask (Ex. 255.255.255.0)"},
        {2128, "!! Port must be between 0 and 65535"},
        {2129, "Are you sure to delete the Row number "},
        {2553, "!! IP Address is empty, but a row below it is filled. The table is saved only up to its first "
               "empty IP Address: fill in this row or delete it."},
    };
    return texts.at(message);
}

TEST(BdtRules, EveryRefusedValueIsListedInCheckOrder)
{
    // Filler makes rows 1, 3, 5, 6 and 8 valid. Row 2 has a bad mask and port, row 4 a blank
    // address above used rows, row 7 is disabled and so skipped, and row 9 has a lower-case y and
    // a bad address.
    const auto rows = table_of(
        {at(2, "Y", "1.1.1.1", "x", "x"), at(4, "Y", ""), at(7, "N", "x"), at(9, "y", "x")});
    const std::vector<BdtError> expected = {
        {2, 2127}, {2, 2128}, {9, 2126}, {4, kBdtEmptyRowBeforeUsed}};
    EXPECT_EQ(bdt_failures(rows), expected);
}

TEST(BdtRules, MessagesAreBuiltFromTheCatalogue)
{
    // The text is message 2125, then the row number, then the message itself, joined with no
    // separator.
    EXPECT_EQ(bdt_error_text({3, kBdtBadIpAddress}, english),
              "Error row 3!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)");
    EXPECT_EQ(bdt_error_text({10, kBdtBadSubNetMask}, english),
              "Error row 10!! SubNet Mask must be a valid Mask (Ex. 255.255.255.0)");
    EXPECT_EQ(bdt_error_text({1, kBdtBadPort}, english),
              "Error row 1!! Port must be between 0 and 65535");
    EXPECT_EQ(bdt_error_text({2, kBdtEmptyRowBeforeUsed}, english),
              "Error row 2!! IP Address is empty, but a row below it is filled. The table is saved only up to its first empty IP Address: fill in this row or delete it.");
    // The delete question is message 2129 followed by the row number.
    EXPECT_EQ(bdt_delete_question_text(4, english), "Are you sure to delete the Row number 4");
}

} // namespace
} // namespace tessaril
