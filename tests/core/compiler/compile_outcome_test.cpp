// What a compile refuses, what it writes and how it reports failures.

#include "compiler_test_support.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <csignal>
#include <map>
#include <sys/resource.h>

namespace tessaril::compiler {
namespace {

using namespace testing_support;
using ::testing::AllOf;
using ::testing::HasSubstr;

// Concatenates count copies of piece; a count of zero gives an empty string.
std::string repeated(std::string_view piece, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += piece;
    return out;
}

// One Nodo element with the given attributes, holding count copies of the variable element.
std::string node_with(std::string_view variable, std::size_t count, std::string_view node_attributes = "")
{
    return "<Nodo " + std::string(node_attributes) + ">" + repeated(variable, count) + "</Nodo>";
}

// An empty network or bdt means that file is not written into the project at all, so the compiler
// finds it absent.
struct RefusalCase {
    const char* name;
    std::string par_gen;
    std::string network;
    std::string bdt;
    std::vector<const char*> message_parts;
};

// Lets googletest print a case by its name instead of dumping its strings, which can run to many
// kilobytes.
void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class CompileRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CompileRefusal, NamesTheLimitAndTheCountAndWritesNothing)
{
    const auto& c = GetParam();
    TempProject project;
    project.write("ParGen.xml", c.par_gen);
    if (!c.network.empty())
        project.write("M_Bus.xml", c.network);
    if (!c.bdt.empty())
        project.write("BACnet_BDT.xml", c.bdt);
    std::filesystem::create_directories(bank_folder(project.path()));
    // An existing bank3.bin whose content must survive the refusal unchanged.
    project.write("bin/bank3.bin", "old image");

    const auto result = compile_configuration(project.path());
    EXPECT_EQ(result.status, CompileStatus::Refused);
    EXPECT_FALSE(result.images_written());
    EXPECT_TRUE(result.images.empty());
    ASSERT_EQ(result.messages.size(), 1u) << ::testing::PrintToString(result.messages);
    for (const auto* part : c.message_parts)
        EXPECT_THAT(result.messages[0], HasSubstr(part));
    EXPECT_EQ(read_whole_file(bank_folder(project.path()) / "bank3.bin").value(), "old image");
    // No new image appears either, because a refusal writes no file at all.
    EXPECT_FALSE(std::filesystem::exists(bank_folder(project.path()) / "bank1.bin"));
}

// One enabled variable with a description, so each copy adds one object record. In
// ObjectsShortNames, 2045 of them plus the four command objects every compile makes give 2049
// records, one over the 2048 that fit.
const std::string kVariable = R"(<Variabile Enable="1" Desc="v" Type="0"/>)";
// Used where a node block is to overflow. 2700 of these need a wired block of 13 + 23 + 2700 × 24
// + 10 = 64846 bytes against 63360, and 1400 in one wireless node need 23 + 1400 × 24 = 33623
// against 31744.
const std::string kNoObject = R"(<Variabile Enable="1" Type="30"/>)";
// A string taking 255 data bytes. The first 258 of them end before data offset 65790, so the 259th
// starts at 65790, beyond 65535. With 257 of them, the next value starts exactly at 65535, which
// is the at-limit case.
const std::string kString255 = R"(<Variabile Enable="1" Desc="s" Dim="7" Length="255"/>)";

// Nodes with MBus_Type 2, which these tests count as wireless meters; 33 exceed the 32 that fit.
std::string wireless_nodes(std::size_t count)
{
    return repeated(R"(<Nodo MBus_Type="2"><Variabile Enable="1" Type="0"/></Nodo>)", count);
}

// In NamePool, 2044 sixteen-character names at 17 bytes each with their zero byte take 34748
// bytes, and pool byte 0 and the four command names bring the total to 34817, one over 34816. In
// the zero-byte cases, U+0100 and the emoji's second UTF-16 unit have a zero low byte, so the
// published name would end there, as the expected "ab" and "NS_Pump =" show.
INSTANTIATE_TEST_SUITE_P(
    Limits, CompileRefusal,
    ::testing::Values(
        RefusalCase{"ObjectsShortNames", par_gen(), network(node_with(kVariable, 2045)), "",
                    {"2049 object records", "holds 2048"}},
        RefusalCase{"ObjectsLongNames", par_gen("<BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>"),
                    network(node_with(kVariable, 1021)), "", {"1025 object records", "holds 1024"}},
        RefusalCase{"WirelessMeters", par_gen(), network(wireless_nodes(33)), "",
                    {"has 33", "holds 32"}},
        RefusalCase{"BroadcastEntries", par_gen("<BACnet_EN_BBMD>1</BACnet_EN_BBMD>"), "",
                    "<BACnet_BDT>" + repeated(R"(<row Enable="Y" IP_Address="10.0.0.1"/>)", 11) + "</BACnet_BDT>",
                    {"BACnet_BDT.xml has 11 rows", "holds 10"}},
        RefusalCase{"DataOffsets", par_gen(), network(node_with(kString255, 259, R"(Descrizione="Strings")")), "",
                    {"node \"Strings\"", "data offset 65790", "at most 65535"}},
        RefusalCase{"WiredBlock", par_gen(), network(node_with(kNoObject, 2700)), "",
                    {"Error!!! Too many varaibles selected for M-Bus", "needs 64846 bytes", "holds 63360"}},
        RefusalCase{"WirelessBlock", par_gen(), network(node_with(kNoObject, 1400, R"(MBus_Type="2")")), "",
                    {"Error!!! Too many varaibles selected for wM-Bus", "needs 33623 bytes", "holds 31744"}},
        RefusalCase{"WiredMeters", par_gen(), network(repeated(node_with(kNoObject, 1), 256)), "",
                    {"has 256 wired meters", "at most 255"}},
        RefusalCase{"NamePool", par_gen("<BACnet_DEV_IDE>12345678</BACnet_DEV_IDE>"),
                    network(node_with(R"(<Variabile Enable="1" Type="0" Desc="ABCDEFGHIJKLMNOP"/>)", 2044)), "",
                    {"need 34817 bytes", "holds 34816"}},
        RefusalCase{"NameWithAZeroByte", par_gen(),
                    network(node_with(R"(<Variabile Enable="1" Type="0" Desc="ab&#x100;cd"/>)", 1,
                                      R"(Descrizione="Boiler")")),
                    "", {"object name \"ab\u0100cd\" of node \"Boiler\"", "U+0100", "publish \"ab\""}},
        RefusalCase{"NodeStateNameWithAnEmoji", par_gen(),
                    network(node_with(kNoObject, 1, R"(Descrizione="Pump &#x1F600;" Node_State="1")")), "",
                    {"object name \"NS_Pump \U0001F600\"", "U+1F600", "publish \"NS_Pump =\""}},
        RefusalCase{"MeterBaudMissing", "<Par_Gen><Meter_Par>2</Meter_Par><Meter_Req_Delay>1</Meter_Req_Delay></Par_Gen>",
                    "", "", {"ParGen.xml", "Meter_Baud is missing", "no bank image was written"}},
        RefusalCase{"MeterParNotANumber",
                    "<Par_Gen><Meter_Baud>3</Meter_Baud><Meter_Par>EVEN</Meter_Par><Meter_Req_Delay>1</Meter_Req_Delay></Par_Gen>",
                    "", "", {"Meter_Par holds \"EVEN\", which is not a number"}},
        RefusalCase{"MeterReqDelayMissing", "<Par_Gen><Meter_Baud>3</Meter_Baud><Meter_Par>2</Meter_Par></Par_Gen>",
                    "", "", {"Meter_Req_Delay is missing"}},
        RefusalCase{"NetworkNotWellFormed", par_gen(), "<M-Bus_Network><Nodo>", "",
                    {"M_Bus.xml", "not a well-formed XML document"}},
        RefusalCase{"SettingsNotWellFormed", "<Par_Gen><Meter_Baud>3</Meter_Baud>", "", "",
                    {"ParGen.xml", "not a well-formed XML document"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case sits exactly at a limit that a refusal case crosses by one. 2044 objects plus four
// command objects fill 2048 records, and 255 wired and 32 wireless meters are both at their
// maximum. Eleven broadcast rows pass while BBMD is off, a zero low byte after the sixteenth
// character is cut away with the rest of the name, and 257 strings of 255 bytes put the last value
// at offset 65535.
TEST(CompileLimits, ConfigurationsAtTheLimitsCompile)
{
    struct Case {
        const char* name;
        std::string par_gen;
        std::string network;
        std::string bdt;
    };
    const Case cases[] = {
        {"2044 objects with short names", par_gen(), network(node_with(kVariable, 2044)), ""},
        {"1020 objects with long names", par_gen("<BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>"),
         network(node_with(kVariable, 1020)), ""},
        {"32 wireless meters", par_gen(), network(wireless_nodes(32)), ""},
        {"255 wired and 32 wireless meters", par_gen(),
         network(repeated(node_with(kNoObject, 1), 255) + wireless_nodes(32)), ""},
        {"11 broadcast rows without BBMD", par_gen(), "",
         "<BACnet_BDT>" + repeated(R"(<row Enable="Y" IP_Address="10.0.0.1"/>)", 11) + "</BACnet_BDT>"},
        {"a zero byte past the name limit", par_gen(),
         network(node_with(R"(<Variabile Enable="1" Type="0" Desc="ABCDEFGHIJKLMNOP&#x100;"/>)", 1)), ""},
        {"last value at offset 65535", par_gen(),
         network(node_with(kString255, 257) + node_with(R"(<Variabile Enable="1" Type="0"/>)", 1)), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempProject project;
        project.write("ParGen.xml", c.par_gen);
        if (!c.network.empty())
            project.write("M_Bus.xml", c.network);
        if (!c.bdt.empty())
            project.write("BACnet_BDT.xml", c.bdt);
        built(project.path());
    }
}

TEST(CompileWrite, WritesTheImagesInOrderAndReplacesOldOnes)
{
    TempProject project;
    // The boiler fixture is a complete configuration, so all five images are produced.
    project.copy_from("boiler");
    std::filesystem::create_directories(bank_folder(project.path()));
    // This old bank3.bin must be overwritten by the new image, which the loop below compares byte
    // for byte.
    project.write("bin/bank3.bin", "old image");
    const auto result = compile_configuration(project.path());
    ASSERT_TRUE(result.images_written()) << ::testing::PrintToString(result.messages);
    EXPECT_TRUE(result.messages.empty());
    std::vector<std::string> names;
    for (const auto& i : result.images) {
        names.push_back(i.file_name);
        const auto on_disk = read_whole_file(bank_folder(project.path()) / i.file_name).value();
        EXPECT_EQ(on_disk, std::string(i.bytes.begin(), i.bytes.end())) << i.file_name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"bank1.bin", "bank2.bin", "bank3.bin", "bank1_ESP32.bin",
                                               "bank2_ESP32.bin"}));
}

// The names in bin/ with their bytes.
std::map<std::string, std::string> bin_listing(const std::filesystem::path& project)
{
    // Directories are listed as "(folder)", so a folder standing where an image belongs shows up
    // in comparisons.
    std::map<std::string, std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(bank_folder(project)))
        names[entry.path().filename().string()] =
            entry.is_regular_file() ? read_whole_file(entry.path()).value() : "(folder)";
    return names;
}

TEST(CompileWrite, AFileThatCannotBeWrittenIsReportedAndNoImageIsWritten)
{
    TempProject project;
    project.copy_from("boiler");
    // A directory named bank3.bin makes that one image impossible to write.
    std::filesystem::create_directories(bank_folder(project.path()) / "bank3.bin");
    const auto result = compile_configuration(project.path());
    EXPECT_EQ(result.status, CompileStatus::WriteFailed);
    EXPECT_FALSE(result.images_written());
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_THAT(result.messages[0], HasSubstr("bank3.bin"));
    // bank1.bin and bank2.bin come before bank3.bin in write order, yet neither may appear.
    EXPECT_EQ(bin_listing(project.path()), (std::map<std::string, std::string>{{"bank3.bin", "(folder)"}}))
        << "the images are one set: none is written without the others";
}

TEST(CompileWrite, AFullDiskHalfWayLeavesTheOldImages)
{
    TempProject project;
    project.copy_from("boiler");
    std::filesystem::create_directories(bank_folder(project.path()));
    for (const auto* name : {"bank1.bin", "bank2.bin", "bank3.bin"})
        project.write(std::string("bin/") + name, std::string("old ") + name);
    const auto before = bin_listing(project.path());
    // With SIGXFSZ ignored, growing a file past RLIMIT_FSIZE makes the write fail with EFBIG,
    // reported as "File too large", instead of ending the test process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // The boiler bank1.bin, 2057 + 23 + 2 × 24 + 6 = 2134 bytes, fits under 4096, but bank2.bin at
    // 0x10800 bytes does not, so bank2.bin is the file named in the failure.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const auto result = compile_configuration(project.path());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit was restored straight after the compile, so reading the listing and the later
    // tests are not capped.
    EXPECT_EQ(result.status, CompileStatus::WriteFailed);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_THAT(result.messages[0], AllOf(HasSubstr("bank2.bin"), HasSubstr("File too large")));
    // The three old images keep their names and contents, and no other file is left beside them.
    EXPECT_EQ(bin_listing(project.path()), before);
}

TEST(CompileWrite, ABinPathThatIsAFileIsReported)
{
    TempProject project;
    project.copy_from("boiler");
    // A plain file named bin stands where the bank folder would be created.
    project.write("bin", "not a folder");
    const auto result = compile_configuration(project.path());
    EXPECT_EQ(result.status, CompileStatus::WriteFailed);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_THAT(result.messages[0], HasSubstr("bin"));
}

TEST(CompileWrite, ARefusedResultIsNeverWritten)
{
    TempProject project;
    // A default-constructed result reports Refused, as checked below, so writing it must create
    // nothing, not even the bin folder.
    CompileResult refused;
    refused.images.push_back({"bank3.bin", {1, 2, 3}});
    Write_Bank_Files(project.path(), refused);
    EXPECT_EQ(refused.status, CompileStatus::Refused);
    EXPECT_FALSE(std::filesystem::exists(bank_folder(project.path())));
}

} // namespace
} // namespace tessaril::compiler
