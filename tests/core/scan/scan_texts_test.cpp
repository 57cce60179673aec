// The texts a scan shows: its progress lines, and the lines of the result tree
// for a decoded meter and its records.

#include "core/scan/scan_progress_text.h"
#include "core/scan/scan_tree_text.h"
#include "core/scan/telegram_decoder.h"
#include "mbus_frames.h"

#include <gtest/gtest.h>

#include <optional>

namespace tessaril {
namespace {

using testing_frames::response_frame;

struct LineCase {
    const char* name;
    ScanNotice notice;
    std::optional<std::string> line;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class ProgressLineTable : public testing::TestWithParam<LineCase> {};

TEST_P(ProgressLineTable, IsTheListsLineForTheNotice)
{
    EXPECT_EQ(Progress_Line(GetParam().notice, "started", "finished"), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Table, ProgressLineTable, testing::Values(
    LineCase{"PrimaryFound", {NoticeKind::Meter, 5, true, ScanKind::Primary}, "ID = 5\t"},
    LineCase{"PrimaryNotFound", {NoticeKind::Meter, 250, false, ScanKind::Primary},
             "ID = 250\t[NOT FOUND]"},
    LineCase{"SecondaryMeter", {NoticeKind::Meter, 0x1234ABCD, true, ScanKind::Secondary},
             "ID = 1234ABCD"},
    LineCase{"SecondaryMeterKeepsLeadingZeros", {NoticeKind::Meter, 0x345, true, ScanKind::Secondary},
             "ID = 00000345"},
    LineCase{"SecondaryStart", {NoticeKind::Start, 0, false, ScanKind::Secondary}, "started"},
    LineCase{"SecondaryEnd", {NoticeKind::End, 0, false, ScanKind::Secondary}, "finished"},
    LineCase{"PrimaryStart", {NoticeKind::Start, 0, false, ScanKind::Primary}, std::nullopt},
    LineCase{"PrimaryEnd", {NoticeKind::End, 0, false, ScanKind::Primary}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScanTreeText, NamesTheMeterItsRecordsAndTheirDetails)
{
    // A volume, then a volume of storage 1, tariff 1, subunit 1 with a VIFE.
    WiredSlaveList slaves;
    ASSERT_TRUE(Decode_Frame(slaves, std::nullopt,
                             response_frame(5, 0x12345678,
                                            {0x04, 0x13, 0x39, 0x30, 0x00, 0x00, 0xC4, 0x50, 0x93,
                                             0x3B, 0x10, 0x27, 0x00, 0x00})));
    ASSERT_EQ(slaves.at(0).List_Var.size(), 2u);
    EXPECT_EQ(Slave_Text(slaves[0]), "Primary Address = 5 - Secondary Address = 12345678 - "
                                     "Manufacturer = KAM(11309) - Version = 1 - Type = 7");
    EXPECT_EQ(Variable_Text(slaves[0].List_Var[0]), "Value = 12.345 - Type = Volume m3 (U0S0T0)");

    const auto& stored = slaves[0].List_Var[1];
    const std::string type =
        "Volume m3 - Accumulation Only if Positive Contributions (Forward Flow Contribution)";
    EXPECT_EQ(Variable_Desc(stored), type + " (U1S1T1)");
    const std::array<std::string, kVariableDetails> details = {
        "Storage Number = 1", "Tariff = 1", "Unit = 1", "Data Field = 32 Bit Integer",
        "Function Field = Istantaneous value", "Type = " + type, "Value = 10", "DIF = $C4",
        "VIF = $93", "DIFE = $50 ", "VIFE = $3B ", "DATA = $10270000"};
    EXPECT_EQ(Variable_Details(stored), details);
    EXPECT_EQ(Variable_Details(slaves[0].List_Var[0])[8], "VIF = $13");
}

} // namespace
} // namespace tessaril
