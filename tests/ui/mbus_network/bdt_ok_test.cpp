// OK in the broadcast distribution table: rules in force are checked row by row,
// a refusal names its row and keeps the dialog, the save writes the rows as typed
// up to the first blank IP address.

#include "bdt_fixture.h"

#include "core/common/safe_file.h"
#include "core/shell/language_file.h"

#include <csignal>
#include <optional>
#include <sys/resource.h>

namespace tessaril::test {
namespace {

// Two valid rules for rows 1 and 2, so that each row-3 case is checked below rules already in
// force; an accepted case expects them back as the first and second saved entries.
const BdtRow kRow1 = rule("Y", "192.168.1.20", "255.255.255.0", "47808", "Plant room");
const BdtRow kRow2 = rule("Y", "10.0.4.1", "255.255.0.0", "47809", "Office block");

// One row-3 case: the row as it is typed and either the exact error OK must show or nullptr, which
// means OK must accept and save three rows.
struct Row3Case {
    const char* name;
    BdtRow row3;          // as typed; Enable "N" is set by clicking the box
    const char* refusal;  // the whole error text, or accepted
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const Row3Case& c, std::ostream* os) { *os << c.name; }

// Pairs show the limits: bad_address_disabled has the same bad address as bad_address but is not
// checked because it is switched off, odd_mask is accepted although its bits are not contiguous,
// and 65535 passes while 65536 and an empty port are refused with the same text.
const Row3Case kRow3Cases[] = {
    {"bad_address", rule("Y", "192.168.1.300", "255.255.255.0", "47808", "West"),
     "Error row 3!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
    {"bad_address_disabled", rule("N", "192.168.1.300", "255.255.255.0", "47808", "West"),
     nullptr},
    {"three_parts", rule("Y", "192.168.1", "255.255.255.0", "47808", ""),
     "Error row 3!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
    {"odd_mask", rule("Y", "192.168.1.30", "255.255.0.255", "47808", "Mask bits unchecked"),
     nullptr},
    {"bad_mask", rule("Y", "192.168.1.30", "255.255.255", "47808", ""),
     "Error row 3!! SubNet Mask must be a valid Mask (Ex. 255.255.255.0)"},
    {"port_65536", rule("Y", "192.168.1.30", "255.255.255.0", "65536", ""),
     "Error row 3!! Port must be between 0 and 65535"},
    {"port_empty", rule("Y", "192.168.1.30", "255.255.255.0", "", ""),
     "Error row 3!! Port must be between 0 and 65535"},
    {"port_65535", rule("Y", "192.168.1.30", "255.255.255.0", "65535", ""), nullptr},
};

// Each instance gets one Row3Case through GetParam on top of the dialog fixture.
class BdtOk : public BdtFixture, public testing::WithParamInterface<Row3Case> {};

TEST_P(BdtOk, RulesInForceAreCheckedAndTheTableSavedAsTyped)
{
    const Row3Case& c = GetParam();
    open();
    type_row(1, kRow1);
    type_row(2, kRow2);
    type_row(3, c.row3);
    // type_row types only IP, mask, port and mnemonic, so Enable keeps the row's "Y" and "N" can
    // only come from a click on the box.
    if (c.row3.Enable == "N")
        click_enable(3);
    // Confirms that the click really gave the text "N" before OK is judged on it.
    ASSERT_EQ(cell(3, T::kEnable), QString::fromStdString(c.row3.Enable));
    // The scripted prompter is given the expected error before the click; verify after the click
    // checks what was shown against it.
    if (c.refusal)
        prompter_.expect_error(c.refusal);
    click(dialog().Btn_OK);
    prompter_.verify();

    // A refused OK leaves the dialog open, writes no file (none existed before) and keeps row 3
    // exactly as typed.
    if (c.refusal) {
        EXPECT_TRUE(dialog().isVisible());
        EXPECT_FALSE(std::filesystem::exists(bdt()));
        EXPECT_EQ(cell(3, T::kIpAddress), QString::fromStdString(c.row3.IP_Address));
        return;
    }
    // An accepted OK closes the dialog as Accepted; rows 4 to 10 have no IP address, so exactly
    // three entries reach the file.
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(dialog().result(), QDialog::Accepted);
    const BdtEntries saved = read_bdt_entries(bdt());
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0], kRow1);
    EXPECT_EQ(saved[1], kRow2);
    // The third entry matches the typed row in every field, including Enable "N" and the odd mask,
    // so the save changes nothing.
    EXPECT_EQ(saved[2], c.row3);
}

// The lambda names each instance after its case, for example
// Row3/BdtOk.RulesInForceAreCheckedAndTheTableSavedAsTyped/bad_mask.
INSTANTIATE_TEST_SUITE_P(Row3, BdtOk, testing::ValuesIn(kRow3Cases),
                         [](const auto& info) { return std::string(info.param.name); });

using BdtSave = BdtFixture;

// The table is saved only up to its first empty IP address, so an empty row above a
// filled one would lose every row below it: OK names the empty row instead.
TEST_F(BdtSave, AnEmptyRowAboveAFilledOneIsRefusedByItsNumber)
{
    // Row 2 is a rule with an out-of-range port; row 1 gets only a mnemonic, which leaves a blank
    // IP address above a filled row.
    open();
    type_row(2, rule("Y", "10.0.4.1", "255.255.0.0", "70000", "Office"));
    type_cell(1, T::kMnemonic, "no address, so not a rule");
    // The row checks come first.
    prompter_.expect_error("Error row 2!! Port must be between 0 and 65535");
    click(dialog().Btn_OK);
    prompter_.verify();
    ASSERT_TRUE(dialog().isVisible());

    // With the port fixed, row 1's empty address is the only fault left; its message is "Error row
    // 1" followed by the catalogue text.
    type_cell(2, T::kPort, "47808");
    prompter_.expect_error("Error row 1" + text(kBdtEmptyRowBeforeUsed));
    click(dialog().Btn_OK);
    prompter_.verify();
    ASSERT_TRUE(dialog().isVisible());
    EXPECT_FALSE(std::filesystem::exists(bdt()));

    // Deleting row 1 with a Yes moves the rule up to row 1, so OK then saves it.
    select(1);
    prompter_.expect_confirm("Are you sure to delete the Row number 1", Prompter::Answer::Yes);
    click(dialog().Btn_DelRow);
    click(dialog().Btn_OK);
    EXPECT_FALSE(dialog().isVisible());
    const BdtEntries saved = read_bdt_entries(bdt());
    ASSERT_EQ(saved.size(), 1u);
    // The saved port is the corrected 47808, not the refused 70000.
    EXPECT_EQ(saved[0], rule("Y", "10.0.4.1", "255.255.0.0", "47808", "Office"));
}

TEST_F(BdtSave, TheEmptyRowMessageIsInTheUsersLanguage)
{
    // Loads the Italian language file from the source tree; Set_Lang makes the dialog take the
    // catalogue's new texts before it is shown.
    ASSERT_TRUE(apply_language_file(catalogue_, std::filesystem::path(TESSARIL_SOURCE_DIR) / "apps" / "tessaril"
                                                    / "LANGUAGE" / "Italiano.lng"));
    dialog().Set_Lang();
    open();
    // Only row 2 is typed, so row 1 has an empty address above a used row.
    type_row(2, rule("Y", "10.0.4.1", "255.255.0.0", "47808", "Office"));
    prompter_.expect_error("Errore riga 1!! L'indirizzo IP è vuoto, ma una riga sotto è compilata. La tabella è "
                           "salvata solo fino al primo indirizzo IP vuoto: compilare questa riga o eliminarla.");
    click(dialog().Btn_OK);
    prompter_.verify();
}

// A row made by Insert Row, left empty above the rules, stops OK like any empty row.
TEST_F(BdtSave, AnInsertedRowMustBeFilledBeforeOk)
{
    // Insert Row at row 1 pushes the two file rules down to rows 2 and 3 and leaves row 1 without
    // an address.
    write_file({kRow1, kRow2});
    open();
    select(1);
    click(dialog().Btn_InsRow);
    prompter_.expect_error("Error row 1" + text(kBdtEmptyRowBeforeUsed));
    click(dialog().Btn_OK);
    prompter_.verify();
    ASSERT_TRUE(dialog().isVisible());

    // Once row 1 is filled, all three rows are saved in table order, with the new rule first.
    type_row(1, rule("Y", "172.16.0.1", "255.255.0.0", "47808", "New"));
    click(dialog().Btn_OK);
    ASSERT_FALSE(dialog().isVisible());
    const BdtEntries saved = read_bdt_entries(bdt());
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0], rule("Y", "172.16.0.1", "255.255.0.0", "47808", "New"));
    EXPECT_EQ(saved[1], kRow1);
    EXPECT_EQ(saved[2], kRow2);
}

TEST_F(BdtSave, OkTakesTheCellStillBeingEdited)
{
    open();
    type_row(1, kRow1);
    select(1, T::kMnemonic);
    // The first key goes to the grid and opens the cell editor; the rest go to that editor, which
    // still holds focus when OK is clicked.
    QTest::keyClicks(&grid(), "B");
    QTest::keyClicks(QApplication::focusWidget(), "oiler house");
    ASSERT_NE(QApplication::focusWidget(), &grid());
    click(dialog().Btn_OK);
    ASSERT_FALSE(dialog().isVisible());
    const BdtEntries saved = read_bdt_entries(bdt());
    ASSERT_EQ(saved.size(), 1u);
    // The whole typed text is saved, so OK commits the open editor before it reads the table.
    EXPECT_EQ(saved[0]->Mnemonic, "Boiler house");
}

TEST_F(BdtSave, ALowerCaseEnableIsShownCheckedAndSavedBackAsIs)
{
    // The file row has a lower-case "y" and an invalid address; if "y" did not count as in force,
    // the address would not be checked.
    write_file({rule("y", "192.168.1.300", "255.255.255.0", "47808", "lower case")});
    open();
    EXPECT_EQ(cell(1, T::kEnable), "y");
    EXPECT_EQ(grid().item(0, T::kEnable)->checkState(), Qt::Checked);
    // In force, so checked.
    prompter_.expect_error(
        "Error row 1!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)");
    click(dialog().Btn_OK);
    prompter_.verify();
    // Only the address is retyped; Enable is left alone so the save can show whether "y" comes
    // back unchanged.
    type_cell(1, T::kIpAddress, "192.168.1.30");
    click(dialog().Btn_OK);
    ASSERT_FALSE(dialog().isVisible());
    const BdtEntries saved = read_bdt_entries(bdt());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->Enable, "y");
}

TEST_F(BdtSave, CancelDiscardsTheEditsWithoutAsking)
{
    write_file({kRow1});
    // The file bytes are kept before showing, to prove that Cancel writes nothing at all.
    const std::string before = read_whole_file(bdt()).value();
    open();
    type_cell(1, T::kPort, "1");
    // No prompt is scripted, so Cancel must close the dialog without asking.
    click(dialog().Btn_Cancel);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(dialog().result(), QDialog::Rejected);
    EXPECT_EQ(read_whole_file(bdt()).value(), before);
    open();
    // Showing the dialog again reloads the port from the file, not the "1" typed before Cancel.
    EXPECT_EQ(cell(1, T::kPort), "47808");
}

TEST_F(BdtSave, EachShowingStartsFromTheResetTableAndTheFile)
{
    write_file({kRow1, kRow2});
    open();
    type_row(5, kRow1);
    click(dialog().Btn_Cancel);
    // With the file gone, the next showing has only the reset table to start from; the typed row 5
    // and the file's two rules must both be gone.
    std::filesystem::remove(bdt());
    open();
    for (int number = 1; number <= 10; ++number) {
        EXPECT_EQ(cell(number, T::kNumber), QString::number(number));
        EXPECT_EQ(cell(number, T::kEnable), "Y");
        // Columns from kIpAddress up to kColumnCount hold the text fields after Number and Enable;
        // each one must be empty.
        for (int column = T::kIpAddress; column < T::kColumnCount; ++column)
            EXPECT_EQ(cell(number, column), "") << number << "/" << column;
    }
}

TEST_F(BdtSave, TheIpAddressCellTakesFifteenCharacters)
{
    open();
    type_cell(1, T::kIpAddress, "192.168.100.2000");
    EXPECT_EQ(cell(1, T::kIpAddress), "192.168.100.200");
    // Sixty characters stay whole in the mnemonic, so the fifteen-character cap is on the IP
    // address cell only.
    type_cell(1, T::kMnemonic, QString(60, 'm'));
    EXPECT_EQ(cell(1, T::kMnemonic), QString(60, 'm'));
}

TEST_F(BdtSave, AFileTooLargeToWriteKeepsTheOldFileAndTheDialog)
{
    write_file({kRow1});
    const std::string before = read_whole_file(bdt()).value();
    open();
    type_row(2, kRow2);

    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which would end the test process; once it is
    // ignored, the write fails with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit drops to 64 bytes; the hard limit is unchanged, so the saved value can
    // be restored without privileges.
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // Only the file name is required in the error, so the test does not depend on the operating
    // system's wording.
    prompter_.expect_error(testing::HasSubstr("BACnet_BDT.xml"));
    click(dialog().Btn_OK);
    ::setrlimit(RLIMIT_FSIZE, &saved);

    // The limit is already restored here, so verify and the later checks run without the 64-byte
    // cap.
    prompter_.verify();
    EXPECT_TRUE(dialog().isVisible());
    // The old file is unchanged byte for byte, the dialog stays open and the typed row 2 is still
    // there.
    EXPECT_EQ(read_whole_file(bdt()).value(), before);
    EXPECT_EQ(cell(2, T::kIpAddress), "10.0.4.1");
}

} // namespace
} // namespace tessaril::test
