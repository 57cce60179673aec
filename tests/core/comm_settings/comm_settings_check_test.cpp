/*
 * Tests the communication-settings checks. Controllo_Dati returns the message number of the first
 * check that fails, or nullopt when all pass. first_comm_settings_failure reports which field and
 * which character broke the EDE screen. comm_settings_failures lists every refusal in check order.
 * Each parameterised case starts from a default CommSettings, sets BACnet_Type, applies its change
 * and compares the result. The tables show that type 0 checks the BACnet/IP fields, types 1 and 2
 * check the MS/TP fields and the Eth2 group, and every type, 3 included, checks the M-Bus fields.
 */
#include "core/comm_settings/comm_settings_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace tessaril {
namespace {

// One row of the table: a label, the BACnet type, a mutation of the record and the expected
// message number, where nullopt means every check passes.
struct CheckCase {
    const char* what;
    int type;
    // A lambda lets one row change several fields, which the Order suite needs to place two bad
    // values at once.
    std::function<void(CommSettings&)> change;
    std::optional<int> expected;
};

// gtest calls this to name a failing parameter; without it the row would be printed as raw bytes,
// because std::function has no printer.
void PrintTo(const CheckCase& c, std::ostream* out)
{
    *out << "type " << c.type << ": " << c.what;
}

// The fixture adds nothing, because each test builds its own record from the parameter.
class ControlloDati : public testing::TestWithParam<CheckCase> {};

TEST_P(ControlloDati, GivesTheMessageOfTheFirstFailingCheck)
{
    // The Defaults suite proves that a default record passes for types 0 to 2, so only the row's
    // change decides the outcome.
    CommSettings settings;
    // The type is set before the change, so it selects which groups of fields are checked.
    settings.BACnet_Type = GetParam().type;
    GetParam().change(settings);
    EXPECT_EQ(Controllo_Dati(settings), GetParam().expected);
}

using S = CommSettings;
// Lets rows that must pass write none in place of std::nullopt.
const auto none = std::nullopt;

// g++ 12 at -O2 and above warns that the literal assigned to a setting in these
// tables may overlap the string (a known false positive of its -Wrestrict,
// GCC bug 105651); the tables only assign short literals.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"

// The default record passes for every type.
INSTANTIATE_TEST_SUITE_P(Defaults, ControlloDati,
                         testing::Values(CheckCase{"defaults", 0, [](S&) {}, none},
                                         CheckCase{"defaults", 1, [](S&) {}, none},
                                         CheckCase{"defaults", 2, [](S&) {}, none}));

// Type 0: IP, mask and gateway octets accept 0 to 255 in decimal, "$" hex or "0x" hex, and refuse
// signs, decimal points, trailing blanks and empty text, each octet with its own message. The port
// must lie in 0..65535 but not be 10000 or 10001, in any spelling (0x2710 is refused), with 218.
// The device id must lie in 0..4194303, with 220; "4294967297" is also refused and does not wrap
// to 1.
INSTANTIATE_TEST_SUITE_P(
    BACnetIp, ControlloDati,
    testing::Values(
        CheckCase{"IP1 256", 0, [](S& s) { s.BACnet_IP1 = "256"; }, 206},
        CheckCase{"IP2 -1", 0, [](S& s) { s.BACnet_IP2 = "-1"; }, 207},
        CheckCase{"IP3 empty", 0, [](S& s) { s.BACnet_IP3 = ""; }, 208},
        CheckCase{"IP4 0x100", 0, [](S& s) { s.BACnet_IP4 = "0x100"; }, 209},
        CheckCase{"IP4 blank after", 0, [](S& s) { s.BACnet_IP4 = "5 "; }, 209},
        CheckCase{"IP octets 0, 255, $FF, 0xff", 0,
                  [](S& s) {
                      // The four octets together cover both bounds and both hex prefixes in one
                      // passing record.
                      s.BACnet_IP1 = "0";
                      s.BACnet_IP2 = "255";
                      s.BACnet_IP3 = "$FF";
                      s.BACnet_IP4 = "0xff";
                  },
                  none},
        CheckCase{"SM1 letters", 0, [](S& s) { s.BACnet_SM1 = "a"; }, 210},
        CheckCase{"SM2 256", 0, [](S& s) { s.BACnet_SM2 = "256"; }, 211},
        CheckCase{"SM3 1.5", 0, [](S& s) { s.BACnet_SM3 = "1.5"; }, 212},
        CheckCase{"SM4 empty", 0, [](S& s) { s.BACnet_SM4 = ""; }, 213},
        CheckCase{"gateway letters, box clear", 0,
                  [](S& s) {
                      // Letters in all four gateway octets pass while BACnet_EN_GAT stays false.
                      s.BACnet_GAT1 = "a";
                      s.BACnet_GAT2 = "b";
                      s.BACnet_GAT3 = "c";
                      s.BACnet_GAT4 = "d";
                  },
                  none},
        CheckCase{"GAT1 letters, box set", 0,
                  [](S& s) {
                      // Setting the box turns on the gateway checks, numbered 214 to 217 from GAT1
                      // to GAT4.
                      s.BACnet_EN_GAT = true;
                      s.BACnet_GAT1 = "a";
                  },
                  214},
        CheckCase{"GAT2 256, box set", 0,
                  [](S& s) {
                      s.BACnet_EN_GAT = true;
                      s.BACnet_GAT2 = "256";
                  },
                  215},
        CheckCase{"GAT3 -1, box set", 0,
                  [](S& s) {
                      s.BACnet_EN_GAT = true;
                      s.BACnet_GAT3 = "-1";
                  },
                  216},
        CheckCase{"GAT4 empty, box set", 0,
                  [](S& s) {
                      s.BACnet_EN_GAT = true;
                      s.BACnet_GAT4 = "";
                  },
                  217},
        CheckCase{"port 10000", 0, [](S& s) { s.BACnet_PORT = "10000"; }, 218},
        CheckCase{"port 10001", 0, [](S& s) { s.BACnet_PORT = "10001"; }, 218},
        CheckCase{"port 0x2710 (10000)", 0, [](S& s) { s.BACnet_PORT = "0x2710"; }, 218},
        CheckCase{"port 9999", 0, [](S& s) { s.BACnet_PORT = "9999"; }, none},
        CheckCase{"port 10002", 0, [](S& s) { s.BACnet_PORT = "10002"; }, none},
        CheckCase{"port 0", 0, [](S& s) { s.BACnet_PORT = "0"; }, none},
        CheckCase{"port 65535", 0, [](S& s) { s.BACnet_PORT = "65535"; }, none},
        CheckCase{"port 65536", 0, [](S& s) { s.BACnet_PORT = "65536"; }, 218},
        CheckCase{"port -1", 0, [](S& s) { s.BACnet_PORT = "-1"; }, 218},
        CheckCase{"port empty", 0, [](S& s) { s.BACnet_PORT = ""; }, 218},
        CheckCase{"device id 4194303", 0, [](S& s) { s.BACnet_DEV_IDE = "4194303"; }, none},
        CheckCase{"device id 0", 0, [](S& s) { s.BACnet_DEV_IDE = "0"; }, none},
        CheckCase{"device id 4194304", 0, [](S& s) { s.BACnet_DEV_IDE = "4194304"; }, 220},
        CheckCase{"device id empty", 0, [](S& s) { s.BACnet_DEV_IDE = ""; }, 220},
        CheckCase{"device id beyond 32 bits", 0, [](S& s) { s.BACnet_DEV_IDE = "4294967297"; },
                  220},
        CheckCase{"names and lists are not checked", 0,
                  [](S& s) {
                      // A 40-character name and non-default M-Bus list choices raise no message,
                      // because names have no length check here and these list fields are not
                      // range-checked.
                      s.BACnet_NAME_STA = std::string(40, 'n');
                      s.Meter_Baud = 7;
                      s.Meter_Par = 0;
                      s.Use_Fix_C_Field_Value = 1;
                  },
                  none},
        CheckCase{"MS/TP and Ethernet fields are not checked", 0,
                  [](S& s) {
                      // Baud index 0 would give 221 under types 1 and 2, and "999" would fail the
                      // MAC check, yet type 0 skips the MS/TP and Eth2 groups entirely.
                      s.BACnet_Ser_Baudrate = 0;
                      s.BACnet_Ser_ID = "999";
                      s.BACnet_Ser_Network = "0";
                      s.Eth2_IP1 = "x";
                  },
                  none}));

INSTANTIATE_TEST_SUITE_P(
    BACnetMstp, ControlloDati,
    testing::Values(
        CheckCase{"baud 1200", 1, [](S& s) { s.BACnet_Ser_Baudrate = 0; }, 221},
        CheckCase{"baud 2400", 1, [](S& s) { s.BACnet_Ser_Baudrate = 1; }, 221},
        CheckCase{"baud 4800", 1, [](S& s) { s.BACnet_Ser_Baudrate = 2; }, 221},
        CheckCase{"baud 4800", 2, [](S& s) { s.BACnet_Ser_Baudrate = 2; }, 221},
        CheckCase{"baud 9600", 1, [](S& s) { s.BACnet_Ser_Baudrate = 3; }, none},
        CheckCase{"baud 115200", 1, [](S& s) { s.BACnet_Ser_Baudrate = 7; }, none},
        CheckCase{"baud 76800", 1, [](S& s) { s.BACnet_Ser_Baudrate = 8; }, none},
        CheckCase{"baud not in the list", 1, [](S& s) { s.BACnet_Ser_Baudrate = 9; }, 221},
        CheckCase{"Ethernet IP1 letters", 2, [](S& s) { s.Eth2_IP1 = "a"; }, 1985},
        CheckCase{"Ethernet IP2 300, group hidden", 1, [](S& s) { s.Eth2_IP2 = "300"; }, 1986},
        CheckCase{"Ethernet IP3 empty", 2, [](S& s) { s.Eth2_IP3 = ""; }, 1987},
        CheckCase{"Ethernet IP4 256", 2, [](S& s) { s.Eth2_IP4 = "256"; }, 1988},
        CheckCase{"Ethernet SM1 -1", 2, [](S& s) { s.Eth2_SM1 = "-1"; }, 1989},
        CheckCase{"Ethernet SM2 x", 1, [](S& s) { s.Eth2_SM2 = "x"; }, 1990},
        CheckCase{"Ethernet SM3 256", 2, [](S& s) { s.Eth2_SM3 = "256"; }, 1991},
        CheckCase{"Ethernet SM4 empty", 2, [](S& s) { s.Eth2_SM4 = ""; }, 1992},
        CheckCase{"Ethernet gateway letters, box clear", 2,
                  [](S& s) {
                      // Gateway octets in the Eth2 group are ignored while Eth2_EN_GAT is clear,
                      // just as in the IP group.
                      s.Eth2_GAT1 = "a";
                      s.Eth2_GAT4 = "b";
                  },
                  none},
        CheckCase{"Ethernet GAT1, box set", 2,
                  [](S& s) {
                      // With the box set, each Eth2 gateway octet has its own message, from 1993
                      // to 1996.
                      s.Eth2_EN_GAT = true;
                      s.Eth2_GAT1 = "a";
                  },
                  1993},
        CheckCase{"Ethernet GAT2, box set", 2,
                  [](S& s) {
                      s.Eth2_EN_GAT = true;
                      s.Eth2_GAT2 = "256";
                  },
                  1994},
        CheckCase{"Ethernet GAT3, box set", 1,
                  [](S& s) {
                      s.Eth2_EN_GAT = true;
                      s.Eth2_GAT3 = "";
                  },
                  1995},
        CheckCase{"Ethernet GAT4, box set", 2,
                  [](S& s) {
                      s.Eth2_EN_GAT = true;
                      s.Eth2_GAT4 = "-1";
                  },
                  1996},
        CheckCase{"MAC 0", 1, [](S& s) { s.BACnet_Ser_ID = "0"; }, none},
        CheckCase{"MAC 127", 1, [](S& s) { s.BACnet_Ser_ID = "127"; }, none},
        CheckCase{"MAC $7F", 1, [](S& s) { s.BACnet_Ser_ID = "$7F"; }, none},
        CheckCase{"MAC 128", 1, [](S& s) { s.BACnet_Ser_ID = "128"; }, 222},
        CheckCase{"MAC -1", 2, [](S& s) { s.BACnet_Ser_ID = "-1"; }, 222},
        CheckCase{"max master 0", 1, [](S& s) { s.BACnet_Ser_Max_Master = "0"; }, 1053},
        CheckCase{"max master 127", 1, [](S& s) { s.BACnet_Ser_Max_Master = "127"; }, none},
        CheckCase{"max master 128", 2, [](S& s) { s.BACnet_Ser_Max_Master = "128"; }, 1053},
        CheckCase{"max info frames 0", 1, [](S& s) { s.BACnet_Ser_Max_Info_Frames = "0"; }, 1054},
        CheckCase{"max info frames 100", 1, [](S& s) { s.BACnet_Ser_Max_Info_Frames = "100"; },
                  none},
        CheckCase{"max info frames 101", 2, [](S& s) { s.BACnet_Ser_Max_Info_Frames = "101"; },
                  1054},
        CheckCase{"instance 4194303", 1, [](S& s) { s.BACnet_Ser_DEV_IDE = "4194303"; }, none},
        CheckCase{"instance 4194304", 1, [](S& s) { s.BACnet_Ser_DEV_IDE = "4194304"; }, 1050},
        CheckCase{"instance empty", 2, [](S& s) { s.BACnet_Ser_DEV_IDE = ""; }, 1050},
        CheckCase{"network 0", 1, [](S& s) { s.BACnet_Ser_Network = "0"; }, 1056},
        CheckCase{"network 1", 1, [](S& s) { s.BACnet_Ser_Network = "1"; }, none},
        CheckCase{"network 65534", 1, [](S& s) { s.BACnet_Ser_Network = "65534"; }, none},
        CheckCase{"network 0xFFFF", 2, [](S& s) { s.BACnet_Ser_Network = "0xFFFF"; }, 1056},
        CheckCase{"BACnet/IP fields are not checked", 1,
                  [](S& s) {
                      // Under type 1 the IP group passes even with letters, the refused port 10000
                      // and an empty device id.
                      s.BACnet_IP1 = "x";
                      s.BACnet_PORT = "10000";
                      s.BACnet_DEV_IDE = "";
                  },
                  none}));

// The M-Bus checks run for every type: delay 0..864000 (241), node state 0..255 (242), time-out up
// to 5000 (2337), with empty text always refused.
INSTANTIATE_TEST_SUITE_P(
    MBus, ControlloDati,
    testing::Values(
        CheckCase{"delay 864000", 0, [](S& s) { s.Meter_Req_Delay = "864000"; }, none},
        CheckCase{"delay 0", 1, [](S& s) { s.Meter_Req_Delay = "0"; }, none},
        CheckCase{"delay 864001", 0, [](S& s) { s.Meter_Req_Delay = "864001"; }, 241},
        CheckCase{"delay -1", 1, [](S& s) { s.Meter_Req_Delay = "-1"; }, 241},
        CheckCase{"delay empty", 2, [](S& s) { s.Meter_Req_Delay = ""; }, 241},
        CheckCase{"node state 255", 0, [](S& s) { s.Meter_NS_Error_Code = "255"; }, none},
        CheckCase{"node state 256", 0, [](S& s) { s.Meter_NS_Error_Code = "256"; }, 242},
        CheckCase{"node state -1", 2, [](S& s) { s.Meter_NS_Error_Code = "-1"; }, 242},
        CheckCase{"time-out 5000", 0, [](S& s) { s.Meter_Extention_TimeOut = "5000"; }, none},
        CheckCase{"time-out 5001", 1, [](S& s) { s.Meter_Extention_TimeOut = "5001"; }, 2337},
        CheckCase{"time-out empty", 2, [](S& s) { s.Meter_Extention_TimeOut = ""; }, 2337},
        CheckCase{"type outside the list: only M-Bus", 3,
                  [](S& s) {
                      // Type 3 skips both the IP and MS/TP groups, so bad values there pass, while
                      // M-Bus is still checked, as the next row shows.
                      s.BACnet_IP1 = "x";
                      s.BACnet_Ser_Baudrate = 0;
                  },
                  none},
        CheckCase{"type outside the list, bad delay", 3,
                  [](S& s) { s.Meter_Req_Delay = "x"; }, 241}));

// Two bad values: the one checked first is reported.
INSTANTIATE_TEST_SUITE_P(
    Order, ControlloDati,
    testing::Values(
        CheckCase{"IP4 before SM1", 0,
                  [](S& s) {
                      // SM1 alone would give 210, but IP4 is checked first, so 209 is reported.
                      s.BACnet_SM1 = "x";
                      s.BACnet_IP4 = "x";
                  },
                  209},
        CheckCase{"SM4 before gateway", 0,
                  [](S& s) {
                      s.BACnet_EN_GAT = true;
                      s.BACnet_GAT1 = "x";
                      s.BACnet_SM4 = "x";
                  },
                  213},
        CheckCase{"gateway before port", 0,
                  [](S& s) {
                      // Port 10000 alone gives 218, but the gateway checks run before the port
                      // check.
                      s.BACnet_PORT = "10000";
                      s.BACnet_EN_GAT = true;
                      s.BACnet_GAT4 = "x";
                  },
                  217},
        CheckCase{"port before device id", 0,
                  [](S& s) {
                      s.BACnet_DEV_IDE = "";
                      s.BACnet_PORT = "10001";
                  },
                  218},
        CheckCase{"device id before M-Bus", 0,
                  [](S& s) {
                      s.Meter_Req_Delay = "";
                      s.BACnet_DEV_IDE = "";
                  },
                  220},
        CheckCase{"baud before Ethernet", 1,
                  [](S& s) {
                      // For MS/TP types the baud check runs before the Eth2 group, so 221 wins
                      // over 1985.
                      s.Eth2_IP1 = "x";
                      s.BACnet_Ser_Baudrate = 2;
                  },
                  221},
        CheckCase{"Ethernet gateway before MAC", 2,
                  [](S& s) {
                      // The whole Eth2 group, gateway included, is checked before the MAC, so 1996
                      // wins over 222.
                      s.BACnet_Ser_ID = "128";
                      s.Eth2_EN_GAT = true;
                      s.Eth2_GAT4 = "x";
                  },
                  1996},
        CheckCase{"MAC before max master", 1,
                  [](S& s) {
                      s.BACnet_Ser_Max_Master = "0";
                      s.BACnet_Ser_ID = "128";
                  },
                  222},
        CheckCase{"max master before max info frames", 1,
                  [](S& s) {
                      s.BACnet_Ser_Max_Info_Frames = "0";
                      s.BACnet_Ser_Max_Master = "0";
                  },
                  1053},
        CheckCase{"max info frames before instance", 1,
                  [](S& s) {
                      s.BACnet_Ser_DEV_IDE = "";
                      s.BACnet_Ser_Max_Info_Frames = "0";
                  },
                  1054},
        CheckCase{"instance before network", 2,
                  [](S& s) {
                      s.BACnet_Ser_Network = "0";
                      s.BACnet_Ser_DEV_IDE = "";
                  },
                  1050},
        CheckCase{"network before M-Bus", 1,
                  [](S& s) {
                      s.Meter_Extention_TimeOut = "";
                      s.BACnet_Ser_Network = "0";
                  },
                  1056},
        CheckCase{"delay before node state before time-out", 0,
                  [](S& s) {
                      // With all three M-Bus fields empty, the delay is reported, then the node
                      // state in the next row.
                      s.Meter_Extention_TimeOut = "";
                      s.Meter_NS_Error_Code = "";
                      s.Meter_Req_Delay = "";
                  },
                  241},
        CheckCase{"node state before time-out", 2,
                  [](S& s) {
                      s.Meter_Extention_TimeOut = "";
                      s.Meter_NS_Error_Code = "";
                  },
                  242}));
#pragma GCC diagnostic pop

// The texts that reach the EDE file are refused for a character that would break
// one of its fields, before any range check and whatever the type, naming the
// character and the field.
TEST(CommSettingsFailures, ACharacterThatBreaksTheEdeFileIsRefusedWithItsField)
{
    // The expected failure holds message 2540, the field name, the character (quoted when
    // printable, otherwise as U+ and four hex digits) and a number that differs per field.
    struct Case {
        int type;
        std::string S::*field;
        const char* text;
        CommSettingsFailure expected;
    };
    // Rows cover ';', CR, 0x01, 0x1F and 0x7F in both name and id fields.
    const Case cases[] = {
        {0, &S::BACnet_NAME_STA, "a;b", {2540, "BACnet_NAME_STA", "';'", 133}},
        {0, &S::BACnet_NAME_STA, "two\r\nlines", {2540, "BACnet_NAME_STA", "U+000D", 133}},
        {0, &S::BACnet_DEV_IDE, "5;", {2540, "BACnet_DEV_IDE", "';'", 134}},
        {1, &S::BACnet_Ser_NAME_STA, "nul\x01", {2540, "BACnet_Ser_NAME_STA", "U+0001", 139}},
        {2, &S::BACnet_Ser_DEV_IDE, "\x1f", {2540, "BACnet_Ser_DEV_IDE", "U+001F", 1049}},
        // The file keeps the other type's texts too, and the type can change.
        {0, &S::BACnet_Ser_NAME_STA, "a;b", {2540, "BACnet_Ser_NAME_STA", "';'", 139}},
        {1, &S::BACnet_DEV_IDE, "\x7f", {2540, "BACnet_DEV_IDE", "U+007F", 134}},
    };
    // A fresh default record per row means each row has only one bad text.
    for (const Case& c : cases) {
        CommSettings settings;
        settings.BACnet_Type = c.type;
        // Writing through a member pointer lets one loop drive any string field.
        settings.*c.field = c.text;
        // Labels any failure in this iteration with the offending text.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(first_comm_settings_failure(settings), c.expected);
        // Controllo_Dati returns 2540 as well, which shows the screen runs before range checks:
        // "5;" in the device id would otherwise give 220, and the other type's fields are screened
        // too.
        EXPECT_EQ(Controllo_Dati(settings), 2540);
    }
    // Letters beyond ASCII break no field.
    CommSettings ip;
    // UTF-8 letters and a dash above ASCII are not refused.
    ip.BACnet_NAME_STA = "Caldaia Nord — àèìòù";
    EXPECT_EQ(first_comm_settings_failure(ip), std::nullopt);
}

TEST(CommSettingsFailures, ListsEveryRefusedValueInCheckOrderWithItsElement)
{
    // Four refusals from different groups, plus a bad gateway octet that must not appear because
    // its box is clear.
    CommSettings settings;
    settings.BACnet_Type = kBACnetMstpNew;
    settings.BACnet_Ser_Baudrate = 0;
    settings.Eth2_IP2 = "x";
    settings.Eth2_GAT1 = "x"; // gateway box clear: not refused
    settings.BACnet_Ser_Network = "0";
    settings.Meter_Extention_TimeOut = "9999";
    // Failures here carry only the number and the field, in check order: baud, Eth2, network,
    // M-Bus time-out.
    const std::vector<CommSettingsFailure> expected = {
        {221, "BACnet_Ser_Baudrate"},
        {1986, "Eth2_IP2"},
        {1056, "BACnet_Ser_Network"},
        {2337, "Meter_Extention_TimeOut"},
    };
    EXPECT_EQ(comm_settings_failures(settings), expected);
    // Controllo_Dati gives the number of the first listed failure.
    EXPECT_EQ(Controllo_Dati(settings), 221);
    // A default record yields an empty list.
    EXPECT_TRUE(comm_settings_failures(CommSettings{}).empty());
}

} // namespace
} // namespace tessaril
