/*
 * Checks how a version text is read as a number and when an answer counts as newer. Conv_Version
 * takes the text after the first blank and joins the digits of a d.ddd pattern, so "VER. 1.700"
 * gives 1700. Check_Version compares an answer with the program's own version, and the last test
 * ties that own version to the stamp written into the communication file.
 */
#include "core/shell/version_check.h"

#include "core/comm_settings/comm_settings.h"
#include "core/comm_settings/pargen_file.h"

#include <gtest/gtest.h>

namespace tessaril {
namespace {

struct ConvCase {
    const char* text;
    int value;
};

class ConvVersion : public testing::TestWithParam<ConvCase> {};

TEST_P(ConvVersion, ReadsTheVersionAfterTheFirstBlank)
{
    EXPECT_EQ(Conv_Version(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// A text without a blank is read whole, which is why "1.614" works and "VER.1.615" does not. Only
// five characters are read after the blanks are skipped, so "1.6145" gives 1614 and "1.61" is too
// short.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConvVersion,
    testing::Values(ConvCase{"1.614", 1614}, ConvCase{"VER. 1.700", 1700},
                    ConvCase{"VER.   2.001  ", 2001}, ConvCase{"ver. 1.615", 1615},
                    ConvCase{"VER. 1.61", -1},        // too short
                    ConvCase{"VER.1.615", -1},        // no blank: "VER.1" is no version
                    ConvCase{"VER. 1.6x5", -1}, ConvCase{"", -1}, ConvCase{"VER. ", -1},
                    ConvCase{"VER. 1.6145", 1614},    // characters past the fifth are ignored
                    ConvCase{"A B 1.615", -1}));      // only the first blank separates

struct AnswerCase {
    const char* answer;
    bool newer;
};

class CheckVersion : public testing::TestWithParam<AnswerCase> {};

TEST_P(CheckVersion, ReportsOnlyAStrictlyNewerVersion)
{
    EXPECT_EQ(Check_Version(GetParam().answer), GetParam().newer)
        << '"' << GetParam().answer << '"';
}

// The cases place the own version at 1.614: 1.615 counts as newer, 1.614 does not. Blanks and CR
// LF around the answer are ignored, and the prefix matches in either case.
INSTANTIATE_TEST_SUITE_P(
    Answers, CheckVersion,
    testing::Values(AnswerCase{"VER. 1.615", true}, AnswerCase{"  ver. 1.615 \r\n", true},
                    AnswerCase{"VER. 2.000", true}, AnswerCase{"VER. 1.614", false},
                    AnswerCase{"VER. 1.613", false}, AnswerCase{"VER. 0.000", false},
                    AnswerCase{" ver. 0.000 ", false}, AnswerCase{"", false},
                    AnswerCase{"   ", false}, AnswerCase{"VER.1.615", false},
                    AnswerCase{"<html>Not Found</html>", false}));

TEST(CheckVersion, AnUnreadableOwnVersionNeverReportsNewer)
{
    // The two-argument form takes the own version as a text, and when that text cannot be read, no
    // answer counts as newer.
    EXPECT_FALSE(Check_Version("VER. 9.999", "x"));
    EXPECT_TRUE(Check_Version("VER. 1.001", "0.999"));
}

// The version About shows and the check compares is the one the configuration
// files are stamped with.
TEST(CheckVersion, OwnVersionIsTheOneWrittenIntoTheCommunicationFile)
{
    const std::string xml = pargen_text(CommSettings{});
    // pargen_text stamps kSoftwareVersion into an XML comment, which is the same constant the
    // version check compares against.
    EXPECT_NE(xml.find("<!--SW_VERSION = " + std::string(kSoftwareVersion) + "-->"), std::string::npos)
        << xml;
}

} // namespace
} // namespace tessaril
