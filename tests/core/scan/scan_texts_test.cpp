// The texts a scan shows: its progress lines, and the lines of the result tree
// for a decoded meter and its records.

#include "core/scan/scan_progress_text.h"
#include "core/scan/scan_tree_text.h"
#include "core/scan/telegram_decoder.h"
#include "mbus_frames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>

namespace tessaril {
namespace {

using testing_frames::response_frame;

struct LineCase {
    const char* name;
    ScanNotice notice;
    // nullopt when the notice adds no line to the list.
    std::optional<std::string> line;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class ProgressLineTable : public testing::TestWithParam<LineCase> {};

TEST_P(ProgressLineTable, IsTheListsLineForTheNotice)
{
    // The start and end texts are passed in, so the table checks only when each is used.
    EXPECT_EQ(Progress_Line(GetParam().notice, "started", "finished"), GetParam().line);
}

// A primary address is written in decimal followed by a tab, with "[NOT FOUND]" when the meter did
// not answer; a secondary one as eight uppercase hexadecimal digits with leading zeros. Start and
// end lines appear only in a secondary scan.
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

// The count line of the scanning view.
struct CountCase {
    const char* name;
    // Scan kind, address asked, addresses done and their total, in that order as the cases fill
    // them.
    ScanProgress progress;
    // nullopt when no time left can be estimated yet, shown as "--".
    std::optional<std::chrono::milliseconds> left;
    std::string line;
};

void PrintTo(const CountCase& c, std::ostream* out) { *out << c.name; }

class CountLineTable : public testing::TestWithParam<CountCase> {};

TEST_P(CountLineTable, NamesTheAddressTheCountAndTheTimeLeft)
{
    // The three labels come from the caller, so the table checks only the numbers and layout.
    EXPECT_EQ(Count_Line(GetParam().progress, GetParam().left, {"Asking: ", "Done: ", "Left: "}),
              GetParam().line);
}

using std::chrono::milliseconds;

// Seconds are rounded up: 4500 ms shows 5 s and 59001 ms reaches 60 s, shown as 1 min 00 s.
// Minutes are not turned into hours: 3600000 ms is 60 min 00 s. A secondary address is eight
// hexadecimal digits, its free digits shown as F.
INSTANTIATE_TEST_SUITE_P(Table, CountLineTable, testing::Values(
    CountCase{"FirstAddressTimeUnknown", {ScanKind::Primary, 0, 0, 251}, std::nullopt,
              "Asking: 0   Done: 0 / 251   Left: --"},
    CountCase{"SecondsLeft", {ScanKind::Primary, 249, 249, 251}, milliseconds(4500),
              "Asking: 249   Done: 249 / 251   Left: 5 s"},
    CountCase{"MinutesLeft", {ScanKind::Primary, 17, 17, 251}, milliseconds(365000),
              "Asking: 17   Done: 17 / 251   Left: 6 min 05 s"},
    CountCase{"AnHourIsMinutes", {ScanKind::Primary, 1, 1, 251}, milliseconds(3600000),
              "Asking: 1   Done: 1 / 251   Left: 60 min 00 s"},
    CountCase{"SecondaryMaskWithFreeDigits", {ScanKind::Secondary, 0x12FFFFFF, 1, 10},
              milliseconds(59000), "Asking: 12FFFFFF   Done: 1 / 10   Left: 59 s"},
    CountCase{"SixtySecondsAreAMinute", {ScanKind::Primary, 3, 3, 4}, milliseconds(59001),
              "Asking: 3   Done: 3 / 4   Left: 1 min 00 s"},
    CountCase{"SecondaryMaskKeepsLeadingZeros", {ScanKind::Secondary, 0x0FFFFFFF, 0, 10},
              std::nullopt, "Asking: 0FFFFFFF   Done: 0 / 10   Left: --"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TimeLeftCase {
    const char* name;
    std::uint32_t done;
    std::uint32_t total;
    milliseconds elapsed;
    std::optional<milliseconds> left;
};

void PrintTo(const TimeLeftCase& c, std::ostream* out) { *out << c.name; }

class TimeLeftTable : public testing::TestWithParam<TimeLeftCase> {};

TEST_P(TimeLeftTable, IsTheRestAtThePaceSoFar)
{
    const auto& c = GetParam();
    // The address asked is given the same value as the done count; only done, total and elapsed
    // time matter here.
    EXPECT_EQ(Time_Left({ScanKind::Primary, c.done, c.done, c.total}, c.elapsed), c.left);
}

// The time per address done so far, times the addresses still to do. 1 done in 2300 ms leaves 250
// × 2300 = 575000 ms; 10 done in 222660 ms is 22266 ms each, and 241 × 22266 = 5366106 ms. With
// nothing done there is no pace, hence nullopt.
INSTANTIATE_TEST_SUITE_P(Table, TimeLeftTable, testing::Values(
    TimeLeftCase{"NothingDoneYet", 0, 251, milliseconds(1000), std::nullopt},
    TimeLeftCase{"OneOfTwoHundredFiftyOne", 1, 251, milliseconds(2300), milliseconds(575000)},
    TimeLeftCase{"Half", 125, 250, milliseconds(287500), milliseconds(287500)},
    TimeLeftCase{"AllDone", 251, 251, milliseconds(577300), milliseconds(0)},
    // A full primary scan at 300 baud with the remote option takes about an hour.
    TimeLeftCase{"LongScan", 10, 251, milliseconds(222660), milliseconds(5366106)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScanTreeText, NamesTheMeterItsRecordsAndTheirDetails)
{
    // A volume, then a volume of storage 1, tariff 1, subunit 1 with a VIFE.
    WiredSlaveList slaves;
    ASSERT_TRUE(Decode_Frame(slaves, std::nullopt,
                             response_frame(5, 0x12345678,
                                            {0x04, 0x13, 0x39, 0x30, 0x00, 0x00, 0xC4, 0x50, 0x93,
                                             0x3B, 0x10, 0x27, 0x00, 0x00})));
    // Both records must decode, or the checks on the second one below would read past the list.
    ASSERT_EQ(slaves.at(0).List_Var.size(), 2u);
    EXPECT_EQ(Slave_Text(slaves[0]), "Primary Address = 5 - Secondary Address = 12345678 - "
                                     "Manufacturer = KAM(11309) - Version = 1 - Type = 7");
    EXPECT_EQ(Variable_Text(slaves[0].List_Var[0]), "Value = 12.345 - Type = Volume m3 (U0S0T0)");

    const auto& stored = slaves[0].List_Var[1];
    const std::string type =
        "Volume m3 - Accumulation Only if Positive Contributions (Forward Flow Contribution)";
    // The bracket holds the subunit, storage and tariff numbers as U, S and T, all 1 for this
    // record.
    EXPECT_EQ(Variable_Desc(stored), type + " (U1S1T1)");
    // kVariableDetails lines in a fixed order: storage, tariff, unit, data field, function field,
    // type, value, then the raw DIF, VIF, DIFE, VIFE and data bytes.
    const std::array<std::string, kVariableDetails> details = {
        "Storage Number = 1", "Tariff = 1", "Unit = 1", "Data Field = 32 Bit Integer",
        "Function Field = Istantaneous value", "Type = " + type, "Value = 10", "DIF = $C4",
        "VIF = $93", "DIFE = $50 ", "VIFE = $3B ", "DATA = $10270000"};
    EXPECT_EQ(Variable_Details(stored), details);
    // Index 8 is the VIF line; for the first record it holds that record's own VIF byte.
    EXPECT_EQ(Variable_Details(slaves[0].List_Var[0])[8], "VIF = $13");
}

} // namespace
} // namespace tessaril
