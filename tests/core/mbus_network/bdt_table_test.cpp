/*
 * Tests BdtTable, the ten-row editing model. It covers 1-based row access with bounds checks; load
 * from a file or text, which first resets every row; insert and delete, which shift the rows; copy
 * and paste through a RowClipboard with a confirmation callback; Controllo_dati; and save. Do_Copy
 * records whether a copy was made since the last load, and paste is refused without one. Round
 * trips through a scratch file show that rows are saved and read back exactly as typed.
 */
#include "core/mbus_network/bdt_table.h"

#include "bdt_test_rows.h"
#include "core/common/safe_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

// This prefix differs from the file tests' prefix, so the scratch files of the two suites never
// share a name.
fs::path scratch(const std::string& name)
{
    return fs::temp_directory_path() / ("tessaril_bdt_table_" + std::to_string(::getpid()) + name);
}

const fs::path kSmallFixture =
    fs::path(TESSARIL_SOURCE_DIR) / "tests/data/mbus_network/bdt_small.xml";

// Checks that rows from..kBdtRowCount equal the reset row. SCOPED_TRACE names the failing row.
void expect_reset(const BdtTable& table, std::size_t from)
{
    for (std::size_t n = from; n <= kBdtRowCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(table.row(n), reset_bdt_row());
    }
}

TEST(BdtTable, StartsWithTenRowsInForceAndEmpty)
{
    // Rows 0 and 11 throw, so the valid numbers are 1 to 10.
    const BdtTable table;
    expect_reset(table, 1);
    EXPECT_FALSE(table.Do_Copy());
    EXPECT_THROW(table.row(0), std::out_of_range);
    EXPECT_THROW(table.row(11), std::out_of_range);
}

TEST(BdtTable, LoadStartsFromTheResetTableAndForgetsTheCopy)
{
    BdtTable table;
    // Row 9 is edited and copied first, so load must both clear typed values and forget the copy.
    table.row(9).Mnemonic = "typed before";
    RowClipboard clipboard;
    table.copy_row(9, clipboard);
    table.load(kSmallFixture);

    EXPECT_EQ(table.row(1),
              bdt_row("Y", "192.168.1.10", "255.255.255.0", "47808", "Site A & \"north\" <B>"));
    EXPECT_EQ(table.row(2), bdt_row("N", "192.168.1.300", "255.255.0.255", "47808", ""));
    EXPECT_EQ(table.row(3), bdt_row("y", " 10.0.0.1 ", "255.0.0.0", "$BAC0", "  spaced  "));
    expect_reset(table, 4);
    EXPECT_FALSE(table.Do_Copy());

    // A missing file still leaves every row reset.
    table.load(scratch("absent.xml"));
    expect_reset(table, 1);
}

TEST(BdtTable, ANodeThatIsNotARowLeavesItsRowReset)
{
    BdtTable table;
    // The comment is the first child, so row 1 stays reset and the element lands in row 2: slots
    // follow child positions.
    table.load_text("<BACnet_BDT><!--c--><row Enable=\"N\" IP_Address=\"1.2.3.4\"/></BACnet_BDT>");
    EXPECT_EQ(table.row(1), reset_bdt_row());
    EXPECT_EQ(table.row(2), bdt_row("N", "1.2.3.4", "", "", ""));
    expect_reset(table, 3);
}

enum class Operation { Insert, Delete };

struct MoveCase {
    Operation operation;
    std::size_t row;
    std::vector<std::string> mnemonics; // of rows 1 to 10 afterwards; "" marks the new or freed row
};

void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << (c.operation == Operation::Insert ? "insert " : "delete ") << c.row;
}

class BdtMove : public testing::TestWithParam<MoveCase> {};

TEST_P(BdtMove, ShiftsTheRowsAndEmptiesOne)
{
    BdtTable table;
    // Each row's mnemonic is its own number, so an expected mnemonic of "5" means the row that
    // started as row 5.
    for (std::size_t n = 1; n <= kBdtRowCount; ++n) {
        const auto text = std::to_string(n);
        table.row(n) = bdt_row(n % 2 ? "Y" : "N", ("10.0.0." + text).c_str(), "255.0.0.0",
                               text.c_str(), text.c_str());
    }
    // A copy of the rows before the move, used to look up where each row came from.
    const auto before = table.rows();
    if (GetParam().operation == Operation::Insert)
        table.insert_row(GetParam().row);
    else
        table.delete_row(GetParam().row);

    for (std::size_t n = 1; n <= kBdtRowCount; ++n) {
        SCOPED_TRACE(n);
        const auto& mnemonic = GetParam().mnemonics[n - 1];
        // An inserted row is a fresh rule, in force; the row a delete frees is empty.
        if (mnemonic.empty() && GetParam().operation == Operation::Insert)
            EXPECT_EQ(table.row(n), reset_bdt_row());
        else if (mnemonic.empty())
            EXPECT_EQ(table.row(n), BdtRow{});
        else
            EXPECT_EQ(table.row(n), before[std::stoul(mnemonic) - 1]);
    }
}

using V = std::vector<std::string>;
constexpr auto Ins = Operation::Insert;
constexpr auto Del = Operation::Delete;

// Inserting at n shifts rows n to 9 down, drops row 10 and puts a reset row at n. Deleting at n
// shifts the rows up and leaves an empty BdtRow in row 10. Rows 0 and 11 change nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, BdtMove,
    testing::Values(MoveCase{Ins, 1, V{"", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
                    MoveCase{Ins, 5, V{"1", "2", "3", "4", "", "5", "6", "7", "8", "9"}},
                    MoveCase{Ins, 10, V{"1", "2", "3", "4", "5", "6", "7", "8", "9", ""}},
                    MoveCase{Del, 1, V{"2", "3", "4", "5", "6", "7", "8", "9", "10", ""}},
                    MoveCase{Del, 5, V{"1", "2", "3", "4", "6", "7", "8", "9", "10", ""}},
                    MoveCase{Del, 10, V{"1", "2", "3", "4", "5", "6", "7", "8", "9", ""}},
                    MoveCase{Ins, 0, V{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
                    MoveCase{Ins, 11, V{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
                    MoveCase{Del, 0, V{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
                    MoveCase{Del, 11, V{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}}));

// A scripted answer to the overwrite question that records what was asked.
struct Answer {
    bool yes;
    std::vector<int> asked;
    // The lambda captures this, so the Answer must outlive every call to the returned question.
    ConfirmQuestion question()
    {
        return [this](int message) {
            asked.push_back(message);
            return yes;
        };
    }
};

// Lower-case "n" and values unlike the filler make a pasted row easy to recognise.
const BdtRow kCopied = bdt_row("n", "10.1.1.1", "255.255.0.0", "47809", "copied");

TEST(BdtTable, PasteWithoutACopyInThisShowingIsRefused)
{
    BdtTable table;
    // The clipboard holds a full row, yet the paste is refused because this table has made no
    // copy.
    RowClipboard clipboard = {"Y", "1.1.1.1", "255.0.0.0", "1", "from an earlier showing"};
    Answer answer{true, {}};
    EXPECT_EQ(table.paste_row(2, clipboard, answer.question()), kBdtNothingCopied);

    table.copy_row(1, clipboard);
    EXPECT_TRUE(table.Do_Copy());
    // Loading, even empty text, forgets the copy again, so the next paste is refused too. No
    // question is asked, and no row changes.
    table.load_text("");
    EXPECT_EQ(table.paste_row(2, clipboard, answer.question()), 1043);
    expect_reset(table, 1);
    EXPECT_TRUE(answer.asked.empty());
}

TEST(BdtTable, PasteOfAClipboardThatIsNotOneRowIsRefused)
{
    BdtTable table;
    RowClipboard clipboard;
    table.copy_row(1, clipboard);
    // A copy fills the clipboard with five strings, one for each BdtRow field.
    ASSERT_EQ(clipboard.size(), 5u);
    Answer answer{true, {}};
    // Any size other than five is refused with kBdtBadCopy before the question is asked.
    for (const auto size : {0u, 4u, 6u}) {
        clipboard.resize(size);
        EXPECT_EQ(table.paste_row(2, clipboard, answer.question()), kBdtBadCopy);
    }
    expect_reset(table, 1);
}

// target is row 7 before the paste, answer is the scripted reply, asked says whether the question
// should come, and pasted says whether row 7 should end up as kCopied.
struct PasteCase {
    const char* what;
    BdtRow target;
    bool answer;
    bool asked;
    bool pasted;
};

void PrintTo(const PasteCase& c, std::ostream* out)
{
    *out << c.what;
}

class BdtPaste : public testing::TestWithParam<PasteCase> {};

TEST_P(BdtPaste, AsksBeforeOverwritingAUsedRow)
{
    BdtTable table;
    table.row(3) = kCopied;
    RowClipboard clipboard;
    table.copy_row(3, clipboard);
    EXPECT_EQ(clipboard, (RowClipboard{"n", "10.1.1.1", "255.255.0.0", "47809", "copied"}));
    table.row(7) = GetParam().target;

    Answer answer{GetParam().answer, {}};
    EXPECT_EQ(table.paste_row(7, clipboard, answer.question()), std::nullopt);
    // The only question a paste may ask is kBdtRowAlreadyUsed.
    const auto asked = GetParam().asked ? std::vector<int>{kBdtRowAlreadyUsed} : std::vector<int>{};
    EXPECT_EQ(answer.asked, asked);
    EXPECT_EQ(table.row(7), GetParam().pasted ? kCopied : GetParam().target);
}

// A target counts as used when its address, mask, port or mnemonic has non-blank text. Enable
// alone, or fields holding only blanks, overwrite without asking.
INSTANTIATE_TEST_SUITE_P(
    Targets, BdtPaste,
    testing::Values(PasteCase{"reset row", reset_bdt_row(), false, false, true},
                    PasteCase{"Enable only and blanks", bdt_row("N", " ", "\t", "", "  "), false,
                              false, true},
                    PasteCase{"address, answer yes", bdt_row("Y", "1.1.1.1", "", "", ""), true,
                              true, true},
                    PasteCase{"address, answer no", bdt_row("Y", "1.1.1.1", "", "", ""), false,
                              true, false},
                    PasteCase{"mask only", bdt_row("", "", "255.0.0.0", "", ""), false, true,
                              false},
                    PasteCase{"port only", bdt_row("", "", "", "1", ""), false, true, false},
                    PasteCase{"mnemonic only", bdt_row("", "", "", "", "m"), true, true, true}));

TEST(BdtTable, BlankFirstRowBeforeARuleIsRefusedAndEndsTheSavedTable)
{
    BdtTable table;
    // An address of a single blank counts as empty.
    table.row(1).IP_Address = " ";
    table.row(2) = bdt_row("Y", "192.168.1.2", "255.255.255.0", "47808", "second");
    EXPECT_EQ(table.Controllo_dati(), (BdtError{1, kBdtEmptyRowBeforeUsed}));
    table.row(2).Port = "70000";
    // Port 70000 is reported for row 2 in place of row 1's empty-row error, because the row checks
    // come first.
    EXPECT_EQ(table.Controllo_dati(), (BdtError{2, kBdtBadPort})) << "the row checks come first";

    const auto file = scratch("blank_first.xml");
    // Saving does not require the check to pass. Row 1's blank address ends the table, so no row
    // is written.
    ASSERT_TRUE(table.save(file));
    BdtTable back;
    back.load(file);
    expect_reset(back, 1);
    EXPECT_EQ(read_whole_file(file).value(), "<BACnet_BDT/><!--SW_VERSION = 1.614-->");
    fs::remove(file);
}

TEST(BdtTable, RowsComeBackAsTypedIncludingADisabledBadAddressAndLowerCaseY)
{
    BdtTable table;
    table.row(1) = bdt_row("y", "192.168.1.1", "255.255.255.0", "47808", "lower-case y");
    // Row 2 is disabled, so its bad address, mask and port pass the check and still come back
    // verbatim after saving.
    table.row(2) = bdt_row("N", "192.168.1.300", "garbage", "port?", "disabled, saved as typed");
    ASSERT_EQ(table.Controllo_dati(), std::nullopt);
    const auto file = scratch("typed.xml");
    ASSERT_TRUE(table.save(file));

    BdtTable back;
    back.load(file);
    EXPECT_EQ(back.rows(), table.rows());
    fs::remove(file);
}

} // namespace
} // namespace tessaril
