// The Scan & Decode options as typed, turned into the settings of a scan and of
// its saving.

#include "core/scan/scan_options.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>

namespace tessaril {
namespace {

// One typed sub-code and what Reset_Sub_Code makes of it.
struct SubCodeCase {
    const char* typed;
    // nullopt when the text is refused; -1 when it is empty, meaning no sub-code at all.
    std::optional<std::int32_t> code;
};

class ResetSubCode : public testing::TestWithParam<SubCodeCase> {};

TEST_P(ResetSubCode, IsEmptyOrAByte)
{
    EXPECT_EQ(Reset_Sub_Code(GetParam().typed), GetParam().code) << GetParam().typed;
}

// Accepted: empty, decimal, or hexadecimal written with "$" or "0x", from 0 up to 255. Refused:
// above 255, negative, letters, and a leading blank, which is not trimmed.
INSTANTIATE_TEST_SUITE_P(Table, ResetSubCode, testing::Values(
    SubCodeCase{"", -1}, SubCodeCase{"0", 0}, SubCodeCase{"255", 255}, SubCodeCase{"$10", 16},
    SubCodeCase{"0xFF", 255}, SubCodeCase{"256", std::nullopt}, SubCodeCase{"300", std::nullopt},
    SubCodeCase{"-1", std::nullopt}, SubCodeCase{"abc", std::nullopt},
    SubCodeCase{" 5", std::nullopt}));

// Only the address is filled in, because Scan_Settings_Of refuses octets that are no address;
// every other control stays at its default.
ScanOptionsInput typed()
{
    ScanOptionsInput in;
    in.IP = {"127", "0", "0", "9"};
    return in;
}

TEST(ScanSettingsOf, TakesEveryControlAsTheScanNeedsIt)
{
    ScanOptionsInput in = typed();
    in.ScanBy = 1;
    in.Baud = "38400";
    in.Parity = 2;
    in.App_Reset = true;
    in.App_Reset_Byte = "$20";
    in.SND_NKE = true;
    in.Cut_After = "5";
    in.Fix_C_Field = true;
    in.Fix_C_Field_Value = 1;
    in.Remote = true;
    // Every control is set away from its default, so a control that is not passed on fails its own
    // check.
    const auto s = Scan_Settings_Of(in);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->ScanType, TScanType::saSecondaryAddress);
    EXPECT_EQ(s->IP_Address, "127.0.0.9");
    EXPECT_EQ(s->Baudrate, 38400);
    EXPECT_EQ(s->Parity, 2);
    EXPECT_TRUE(s->App_Reset);
    EXPECT_EQ(s->App_Reset_Byte, 0x20);
    EXPECT_TRUE(s->SND_NKE);
    EXPECT_EQ(s->Cut_After, 5);
    EXPECT_TRUE(s->Fix_C_Field);
    EXPECT_EQ(s->Fix_C_Field_Value, 1);
    EXPECT_TRUE(s->Remote);
}

TEST(ScanSettingsOf, TextsThatAreNoNumbersTakeTheirDefaults)
{
    ScanOptionsInput in = typed();
    in.Cut_After = "abc";
    in.Baud = "fast";
    const auto s = Scan_Settings_Of(in);
    ASSERT_TRUE(s);
    // With unreadable texts Cut_After falls back to 3 and the baud rate to 2400; with the reset
    // unchecked the sub-code is -1.
    EXPECT_EQ(s->Cut_After, 3);
    EXPECT_EQ(s->Baudrate, 2400);
    EXPECT_FALSE(s->App_Reset);
    EXPECT_EQ(s->App_Reset_Byte, -1);
}

TEST(ScanSettingsOf, TheSubCodeCountsOnlyWithTheReset)
{
    ScanOptionsInput in = typed();
    in.App_Reset_Byte = "300";
    const auto unchecked = Scan_Settings_Of(in);
    ASSERT_TRUE(unchecked);
    // While the reset is unchecked the out-of-range "300" is ignored, not refused.
    EXPECT_EQ(unchecked->App_Reset_Byte, -1);

    in.App_Reset = true;
    const auto checked = Scan_Settings_Of(in);
    ASSERT_FALSE(checked);
    // With the reset checked the same text refuses the settings, with an empty detail.
    EXPECT_EQ(checked.error(), (OptionsRefusal{kMsgResetSubCode, ""}));

    in.App_Reset_Byte = "";
    // An empty sub-code is allowed with the reset and gives -1.
    EXPECT_EQ(Scan_Settings_Of(in).value().App_Reset_Byte, -1) << "a reset without sub-code";
}

// Octets that do not make an IPv4 address refuse the scan before it starts, with
// the address as typed; the window says so instead of "Device Analyzer not found".
struct AddressCase {
    const char* name;
    std::array<std::string, 4> octets;
    bool refused;
};

void PrintTo(const AddressCase& c, std::ostream* out) { *out << c.name; }

class ConverterAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(ConverterAddress, IsAnIpv4AddressOrRefused)
{
    ScanOptionsInput in = typed();
    in.IP = GetParam().octets;
    const std::string typed_address =
        in.IP[0] + "." + in.IP[1] + "." + in.IP[2] + "." + in.IP[3];
    const auto s = Scan_Settings_Of(in);
    if (GetParam().refused) {
        ASSERT_FALSE(s);
        EXPECT_EQ(s.error(), (OptionsRefusal{kMsgNotAnAddress, typed_address}));
    } else {
        // The detail is read only in the failure message, that is, only when s holds a refusal.
        ASSERT_TRUE(s) << s.error().detail;
        EXPECT_EQ(s->IP_Address, typed_address);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ConverterAddress, testing::Values(
    AddressCase{"Decimal", {"192", "168", "2", "205"}, false},
    AddressCase{"Hexadecimal", {"0xC0", "$A8", "2", "205"}, false},
    AddressCase{"LettersInAnOctet", {"127", "0", "0", "abc"}, true},
    AddressCase{"EmptyOctet", {"192", "168", "", "205"}, true},
    AddressCase{"OctetAbove255", {"192", "168", "2", "256"}, true},
    AddressCase{"NegativeOctet", {"192", "-1", "2", "205"}, true},
    AddressCase{"BlankInAnOctet", {"192", "168", " 2", "205"}, true},
    AddressCase{"DotInAnOctet", {"192", "168", "2", "205.1"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveOptionsOf, FollowTheScansSettings)
{
    ScanSettings s;
    s.ScanType = TScanType::saSecondaryAddress;
    s.SND_NKE = true;
    s.App_Reset = true;
    s.Cut_After = 7;
    // The second argument sets Append; Node_ID_Type follows the secondary scan type as 1.
    const auto record = Save_Options_Of(s, true, "site/M_Bus.xml");
    EXPECT_EQ(record.Append, 1);
    EXPECT_EQ(record.Mod_Start, 1);
    EXPECT_EQ(record.Node_ID_Type, 1);
    EXPECT_EQ(record.SND_NKE, 1);
    EXPECT_EQ(record.Reset_App, 1);
    EXPECT_EQ(record.Cut_After, 7);
    EXPECT_EQ(record.File_Name, "site/M_Bus.xml");

    const auto plain = Save_Options_Of(ScanSettings{}, false, "M_Bus.xml");
    EXPECT_EQ(plain.Append, 0);
    EXPECT_EQ(plain.Node_ID_Type, 0);
    EXPECT_EQ(plain.SND_NKE, 0);
    EXPECT_EQ(plain.Reset_App, 0);
    // Default settings give Cut_After 3, the same default Scan_Settings_Of uses.
    EXPECT_EQ(plain.Cut_After, 3);
}

} // namespace
} // namespace tessaril
