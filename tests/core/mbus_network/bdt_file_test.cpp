/*
 * Tests the file layer of the broadcast distribution table. save_bdt_file writes rows to disk,
 * bdt_text builds the same text in memory, and read_bdt_entries and parse_bdt_entries turn a file
 * or a string back into a list of optional rows. The save tests compare bytes with a fixture in
 * the source tree, or save to a scratch file in the temp directory, read it back and delete it. A
 * parameterised suite feeds hand-written XML to parse_bdt_entries to fix what counts as a row and
 * what an unreadable document gives.
 */
#include "core/mbus_network/bdt_file.h"

#include "bdt_test_rows.h"
#include "core/common/safe_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

// The process id keeps parallel runs apart, and the name is appended with no separator: pid 4242
// and "small.xml" give tessaril_bdt_4242small.xml.
fs::path scratch(const std::string& name)
{
    return fs::temp_directory_path() / ("tessaril_bdt_" + std::to_string(::getpid()) + name);
}

// This fixture holds the first three rows of the next test, written byte for byte; the BdtTable
// tests load the same file.
const fs::path kSmallFixture =
    fs::path(TESSARIL_SOURCE_DIR) / "tests/data/mbus_network/bdt_small.xml";
// This is the whole saved text when no row qualifies: an empty root followed by a version comment.
constexpr const char* kEmptyTable = "<BACnet_BDT/><!--SW_VERSION = 1.614-->";

TEST(BdtFile, WrittenFileHasTheExactBytesAndStopsAtTheFirstBlankAddress)
{
    // Row 2 has octet 300 and row 3 has a lower-case y and padded values, so the saver writes
    // values as typed without checking them. Row 4's address is only blanks, so it ends the table
    // and row 5 is never written.
    const std::vector<BdtRow> rows = {
        bdt_row("Y", "192.168.1.10", "255.255.255.0", "47808", "Site A & \"north\" <B>"),
        bdt_row("N", "192.168.1.300", "255.255.0.255", "47808", ""),
        bdt_row("y", " 10.0.0.1 ", "255.0.0.0", "$BAC0", "  spaced  "),
        bdt_row("Y", " \t", "255.0.0.0", "1", "blank address ends the table"),
        bdt_row("Y", "10.1.1.1", "255.0.0.0", "2", "not saved"),
    };
    const auto file = scratch("small.xml");
    ASSERT_TRUE(save_bdt_file(file, rows));
    // The file must equal the fixture, and bdt_text must equal the file, so writing to disk adds
    // nothing to the text.
    EXPECT_EQ(read_whole_file(file).value(), read_whole_file(kSmallFixture).value());
    EXPECT_EQ(bdt_text(rows), read_whole_file(file).value());
    fs::remove(file);
}

TEST(BdtFile, BlankFirstAddressSavesNoRowWhateverFollows)
{
    // Every row starts reset. Only row 2 is filled, but the blank address in row 1 already ends
    // the table.
    std::vector<BdtRow> rows(kBdtRowCount, reset_bdt_row());
    rows[1] = bdt_row("Y", "192.168.1.1", "255.255.255.0", "47808", "row 2");
    EXPECT_EQ(bdt_text(rows), kEmptyTable);
}

TEST(BdtFile, AtMostTenRowsAreWritten)
{
    // The input has twelve valid rows, but the parsed output holds exactly kBdtRowCount entries,
    // so the writer drops the extra rows.
    const std::vector<BdtRow> rows(12, bdt_row("Y", "1.2.3.4", "255.0.0.0", "1", ""));
    EXPECT_EQ(parse_bdt_entries(bdt_text(rows)).size(), kBdtRowCount);
}

TEST(BdtFile, TenRowsComeBackExactly)
{
    std::vector<BdtRow> rows;
    // The mnemonics cover XML special characters, tab, newline, carriage return, non-ASCII text,
    // empty text and blanks. Each one must come back unchanged.
    const char* mnemonics[] = {"plain", "a & b", "quote \" and '", "<tag>", "tab\there",
                               "new\nline", "cr\rhere", "Zürich €", "", "   "};
    for (std::size_t i = 0; i < kBdtRowCount; ++i) {
        const auto n = std::to_string(i + 1);
        // Odd i gives "N" and even i gives lower-case "y". The mask is padded with blanks to show
        // that reading does not trim it.
        rows.push_back(bdt_row(i % 2 ? "N" : "y", ("10.0.0." + n).c_str(), " 255.255.0.0 ",
                               n.c_str(), mnemonics[i]));
    }
    const auto file = scratch("ten.xml");
    ASSERT_TRUE(save_bdt_file(file, rows));
    const auto entries = read_bdt_entries(file);
    ASSERT_EQ(entries.size(), kBdtRowCount);
    for (std::size_t i = 0; i < kBdtRowCount; ++i) {
        SCOPED_TRACE(i + 1);
        // Each entry is optional, and a null entry would mean that node was not read as a row.
        ASSERT_TRUE(entries[i]);
        EXPECT_EQ(*entries[i], rows[i]);
    }
    fs::remove(file);
}

TEST(BdtFile, FailedSaveNamesTheFile)
{
    const auto blocker = scratch("blocker");
    // A regular file sits where a folder is needed, so the path below it cannot be created and the
    // save must fail.
    ASSERT_TRUE(write_file_safely(blocker, "a file, not a folder"));
    const auto result = save_bdt_file(blocker / "BACnet_BDT.xml", std::vector<BdtRow>{});
    ASSERT_FALSE(result);
    // The error text must contain the file name so the user can see which file failed.
    EXPECT_NE(result.error().find("BACnet_BDT.xml"), std::string::npos);
    fs::remove(blocker);
}

TEST(BdtFile, MissingFileHasNoEntries)
{
    // A missing file is not an error. It simply yields no entries.
    EXPECT_TRUE(read_bdt_entries(scratch("absent.xml")).empty());
}

// Each case holds a name, which also becomes the gtest case name, the input XML and the expected
// optional rows.
struct ReadCase {
    const char* what;
    std::string xml;
    BdtEntries expected;
};

// Prints only the case name, so gtest does not dump the struct as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.what;
}

class BdtRead : public testing::TestWithParam<ReadCase> {};

TEST_P(BdtRead, TakesTheChildrenOfTheFirstNode)
{
    EXPECT_EQ(parse_bdt_entries(GetParam().xml), GetParam().expected);
}

// Builds a root holding count rows with Port set from 1 to count. For example, 2 gives
// <BACnet_BDT><row Port="1"/><row Port="2"/></BACnet_BDT>.
std::string rows_xml(int count)
{
    std::string xml = "<BACnet_BDT>";
    for (int i = 1; i <= count; ++i)
        xml += "<row Port=\"" + std::to_string(i) + "\"/>";
    return xml + "</BACnet_BDT>";
}

// Builds the entries that rows_xml(count) should parse to: only Port is filled, and every other
// field is empty.
BdtEntries port_rows(int count)
{
    BdtEntries entries;
    for (int i = 1; i <= count; ++i)
        entries.push_back(bdt_row("", "", "", std::to_string(i).c_str(), ""));
    return entries;
}

// Rows are the children of the first node, whatever their names. A leading comment becomes that
// first node, so nothing is read. A comment inside the root takes a slot as nullopt. Nested
// elements are ignored, and a malformed or empty document gives no entries.
INSTANTIATE_TEST_SUITE_P(
    Documents, BdtRead,
    testing::Values(
        ReadCase{"missing_attributes_are_empty",
                 "<BACnet_BDT><row IP_Address=\"1.2.3.4\"/></BACnet_BDT>",
                 {bdt_row("", "1.2.3.4", "", "", "")}},
        ReadCase{"values_are_not_trimmed_and_y_stays_lower_case",
                 "<BACnet_BDT><row Enable=\"y\" IP_Address=\" 1.2.3.4\" Mnemonic=\"a  \"/>"
                 "</BACnet_BDT>",
                 {bdt_row("y", " 1.2.3.4", "", "", "a  ")}},
        ReadCase{"attribute_names_are_case_sensitive",
                 "<BACnet_BDT><row enable=\"N\" ip_address=\"1.2.3.4\"/></BACnet_BDT>",
                 {bdt_row("", "", "", "", "")}},
        ReadCase{"declaration_and_blanks_between_rows",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BACnet_BDT>\n  <row Port=\"1\"/>\n"
                 "  <row Port=\"2\"/>\n</BACnet_BDT>\n",
                 port_rows(2)},
        ReadCase{"any_root_and_row_name", "<Table><entry Port=\"1\"/><x Port=\"2\"/></Table>",
                 port_rows(2)},
        ReadCase{"a_comment_first_is_the_root",
                 "<!--note--><BACnet_BDT><row Port=\"1\"/></BACnet_BDT>", {}},
        ReadCase{"a_comment_inside_takes_a_row",
                 "<BACnet_BDT><!--note--><row Port=\"2\"/></BACnet_BDT>",
                 {std::nullopt, bdt_row("", "", "", "2", "")}},
        ReadCase{"nested_elements_are_not_rows",
                 "<BACnet_BDT><row Port=\"1\"><row Port=\"9\"/></row></BACnet_BDT>", port_rows(1)},
        ReadCase{"ten_of_twelve_rows", rows_xml(12), port_rows(10)},
        ReadCase{"empty_root", "<BACnet_BDT/>", {}},
        ReadCase{"not_well_formed", "<BACnet_BDT><row Port=\"1\"></BACnet_BDT>", {}},
        ReadCase{"empty_document", "", {}}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace tessaril
