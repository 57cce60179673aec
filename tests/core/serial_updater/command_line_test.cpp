/*
 * Checks how parse_update_command_line turns an argument list into switch flags, a start mode and
 * the port and file paths. SwitchesAndMode parses each row of a parameter table and compares
 * start_mode and the four flags with the row. A separate test checks that the port and file
 * strings pass through unchanged.
 */
#include "core/serial_updater/update_command_line.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tessaril::boot {
namespace {

struct LineCase {
    std::vector<std::string> arguments;
    StartMode mode;
    bool PFirm, PRFirm, PProj, PRProj;
};

// Lets gtest print a row as its argument list in failure messages.
void PrintTo(const LineCase& c, std::ostream* out)
{
    for (const auto& a : c.arguments)
        *out << a << ' ';
}

class CommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLine, SwitchesAndMode)
{
    const auto& c = GetParam();
    const auto line = parse_update_command_line(c.arguments);
    EXPECT_EQ(start_mode(line), c.mode);
    EXPECT_EQ(line.PFirm, c.PFirm);
    EXPECT_EQ(line.PRFirm, c.PRFirm);
    EXPECT_EQ(line.PProj, c.PProj);
    EXPECT_EQ(line.PRProj, c.PRProj);
}

using M = StartMode;
// Rows show that switches match in any letter case. NO, or a token that is not an exact switch
// such as FWX or P, leaves a flag off. A read flag stays off when its write switch is off: FW NO
// NO PR gives only PFirm. An empty list means Maintenance, while a port alone means NothingToDo.
INSTANTIATE_TEST_SUITE_P(Table, CommandLine, ::testing::Values(
    LineCase{{}, M::Maintenance, false, false, false, false},
    LineCase{{"\\\\.\\COM3", "FW", "FR", "PW", "PR", "f", "p"}, M::Automatic, true, true, true, true},
    LineCase{{"COM3", "fw", "fR", "pw", "Pr", "f", "p"}, M::Automatic, true, true, true, true},
    LineCase{{"COM3", "NO", "NO", "NO", "NO", "f", "p"}, M::NothingToDo, false, false, false, false},
    LineCase{{"COM3", "FW", "NO", "NO", "PR", "f", "p"}, M::Automatic, true, false, false, false},
    LineCase{{"COM3", "NO", "FR", "PW", "NO", "f", "p"}, M::Automatic, false, false, true, false},
    LineCase{{"COM3", "FWX", "FR", "P", "PR", "f", "p"}, M::NothingToDo, false, false, false, false},
    LineCase{{"COM3"}, M::NothingToDo, false, false, false, false},
    LineCase{{"COM3", "FW"}, M::Automatic, true, false, false, false}));

TEST(CommandLine, KeepsPortAndFilesAsGiven)
{
    const std::vector<std::string> arguments{"/tmp/link port", "FW", "FR", "PW", "PR",
                                             "/a b/sim52310_Ser.sim", "/c/Bank1.bin"};
    const auto line = parse_update_command_line(arguments);
    EXPECT_EQ(line.PCount, 7);
    EXPECT_EQ(line.Com_Port, "/tmp/link port");
    EXPECT_EQ(line.Firm_File, "/a b/sim52310_Ser.sim");
    EXPECT_EQ(line.Proj_File, "/c/Bank1.bin");
    // With only two arguments the file fields stay empty instead of the parse failing.
    EXPECT_EQ(parse_update_command_line(std::vector<std::string>{"COM1", "FW"}).Firm_File, "");
}

} // namespace
} // namespace tessaril::boot
