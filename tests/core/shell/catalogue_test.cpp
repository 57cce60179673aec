/*
 * Checks the built-in catalogue: a fixed span of 2600 entries, empty text for numbers outside it,
 * built-in strings kept byte for byte (blanks, quotes, doubled ampersands and spelling included),
 * the order of the defaults table, and how replace and reset_to_defaults change and restore single
 * entries.
 */
#include "core/shell/catalogue.h"

#include "core/shell/catalogue_defaults.h"

#include <gtest/gtest.h>

namespace tessaril {
namespace {

TEST(Catalogue, HoldsEveryEntryFromZeroTo2599)
{
    const Catalogue catalogue;
    EXPECT_EQ(catalogue.size(), 2600);
    EXPECT_EQ(catalogue.text(2599), " ");
    // Numbers outside 0..2599 read as an empty string at both ends, -1 and 2600, rather than
    // failing.
    EXPECT_EQ(catalogue.text(2600), "");
    EXPECT_EQ(catalogue.text(-1), "");
}

struct PinnedText {
    int number;
    const char* text;
};

// Texts whose blanks, doubled ampersands, inner quotes and spelling must survive
// exactly, and entries without a built-in text.
constexpr PinnedText kPinned[] = {
    {0, "Begin"},
    {9, "None Configuration Opened "},
    {11, "Opened Configuration of the Converter : "},
    {18, "Error! Project not Valid"},
    {23, " "},
    {30, "Error! Name project is not valid"},
    {32, "Error! Name Project is not valid"},
    {35, "List of Avaliable Configurations"},
    {44, " / "},
    {128, " BACnet "},
    {219, " "},
    {284, "Error!! Primary ID Node M-Bus must be between 0 and 255 "},
    {291, "Nodes     "},
    {332, "Error!! The Dimension must be \"Variable Length\" if is selected the \"String\" in "
          "BACnet Data Type "},
    {1228, "Scan && Decode"},
    {1300, "Scan & Decode"},
    {1330, "Configuration saved! To do a new Scan press \"New Scan\" button otherwise press "
           "top-right \"X\" to close the page"},
    {1343, "Send Reset Application Byte must be betwwen 0 to 255 or empty"},
    {1986, "Error Ethernet!! IP Address 2 must be between 0 and 255"},
    {2129, "Are you sure to delete the Row number "},
    {2344, "Reset Every 24h"},
};

// Names a failing pinned case by its entry number in gtest output.
void PrintTo(const PinnedText& pinned, std::ostream* out)
{
    *out << "entry " << pinned.number;
}

class CataloguePinned : public testing::TestWithParam<PinnedText> {};

TEST_P(CataloguePinned, BuiltInTextIsExact)
{
    const Catalogue catalogue;
    EXPECT_EQ(catalogue.text(GetParam().number), GetParam().text);
    // Both the instance text and the static default_text are compared, so a new Catalogue must
    // start out holding exactly the defaults table.
    EXPECT_EQ(Catalogue::default_text(GetParam().number), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, CataloguePinned, testing::ValuesIn(kPinned));

TEST(Catalogue, DefaultRowsAreInOrderInsideTheCatalogueAndNotBlank)
{
    // Starting at -1 lets row 0 pass, and the strict greater-than check catches both rows out of
    // order and a repeated number.
    int previous = -1;
    for (const auto& row : catalogue_defaults()) {
        EXPECT_GT(row.number, previous) << "row " << row.number << " out of order or repeated";
        EXPECT_LT(row.number, Catalogue::kSize);
        EXPECT_FALSE(row.text.empty()) << "row " << row.number;
        previous = row.number;
    }
}

TEST(Catalogue, ReplaceChangesOneEntryAndResetRestoresIt)
{
    Catalogue catalogue;
    EXPECT_TRUE(catalogue.replace(18, "Errore"));
    // replace refuses numbers outside the catalogue with false at both ends and leaves every entry
    // as it was.
    EXPECT_FALSE(catalogue.replace(2600, "x"));
    EXPECT_FALSE(catalogue.replace(-1, "x"));
    EXPECT_EQ(catalogue.text(18), "Errore");
    // Entry 17 keeps its built-in text, showing replace touched only entry 18.
    EXPECT_EQ(catalogue.text(17), "Update Device");
    // After reset_to_defaults the replaced entry is back and the size is still 2600.
    catalogue.reset_to_defaults();
    EXPECT_EQ(catalogue.text(18), "Error! Project not Valid");
    EXPECT_EQ(catalogue.size(), 2600);
}

} // namespace
} // namespace tessaril
