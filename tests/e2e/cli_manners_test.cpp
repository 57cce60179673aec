// How tessaril-cli and tessaril-sim answer requests for help and the version, and
// wrong calls: exit code, and which stream carries the answer.

#include "scan_programs.h"

#include "core/shell/product.h"

#include <gtest/gtest.h>

namespace tessaril {
namespace {

using scan_e2e::run_program;

// Names which of the run's two output streams a case expects the answer on; the test also requires
// the other stream to be empty.
enum class Stream { Out, Err };

// One row of the table: a program, its arguments, and the exit code and output the call must give.
// `name` becomes the test's name through the lambda at the end of the instantiation, so each one
// must be unique and usable as an identifier.
struct MannersCase {
    const char* name;
    const char* program;
    QStringList args;
    // 0 for help and version requests, 1 for every wrong call in this table.
    int exit_code;
    Stream stream;       // the stream that carries the answer; the other stays empty
    const char* starts;  // how the answer begins
    // An empty `holds` always passes, because QString::contains of an empty string is true.
    const char* holds;   // a further text the answer holds, or empty
};

// gtest finds this by argument-dependent lookup and uses it to print the parameter in failure
// messages, for example "tessaril-cli help ede" instead of the struct's bytes.
void PrintTo(const MannersCase& c, std::ostream* out)
{
    *out << c.program << ' ' << c.args.join(' ').toStdString();
}

class CommandLineManners : public testing::TestWithParam<MannersCase> {};

TEST_P(CommandLineManners, AnswerOnTheRightStreamWithTheRightCode)
{
    // `starts` and `holds` are raw C strings and are converted to QString at the comparisons.
    const MannersCase& c = GetParam();
    const auto run = run_program(c.program, c.args);
    // A crashed run has no meaningful exit code or output, so the case stops here.
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exit_code, c.exit_code);
    // The answer is decoded as UTF-8 so that the prefix and substring checks compare text.
    const QString answer = QString::fromUtf8(c.stream == Stream::Out ? run.out : run.err);
    const QByteArray& other = c.stream == Stream::Out ? run.err : run.out;
    // This is a prefix check, so a version row requires the output to begin with the whole line,
    // including its newline.
    EXPECT_TRUE(answer.startsWith(c.starts)) << answer.toStdString();
    EXPECT_TRUE(answer.contains(c.holds)) << answer.toStdString();
    // Checking the silent stream catches an answer printed twice, or help leaking onto standard
    // error.
    EXPECT_TRUE(other.isEmpty()) << other.toStdString();
}

// These are namespace-scope strings, so the c_str() pointers taken in the table below stay valid
// for as long as the program runs.
const std::string kVersion(kSoftwareVersion);
const std::string kCliVersion = "tessaril-cli " + kVersion + "\n";
const std::string kSimVersion = "tessaril-sim " + kVersion + "\n";

// Each row becomes its own test, for example
// Table/CommandLineManners.AnswerOnTheRightStreamWithTheRightCode/cli_version. Note
// cli_version_with_more: "--version" followed by another argument is refused as an unknown command
// with exit code 1.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineManners,
    testing::Values(
        MannersCase{"cli_help_option", "tessaril-cli", {"--help"}, 0, Stream::Out,
                    "usage: tessaril-cli COMMAND [ARGS]", "  scan --ip ADDRESS"},
        MannersCase{"cli_short_help", "tessaril-cli", {"-h"}, 0, Stream::Out,
                    "usage: tessaril-cli COMMAND [ARGS]", "exit codes:"},
        MannersCase{"cli_help_command", "tessaril-cli", {"help"}, 0, Stream::Out,
                    "usage: tessaril-cli COMMAND [ARGS]", "  check PROJECT_DIR"},
        MannersCase{"cli_help_on_a_command", "tessaril-cli", {"help", "ede"}, 0, Stream::Out,
                    "usage: tessaril-cli ede PROJECT_DIR OUT.csv [--layout 2|2.3]\n", "EDE"},
        MannersCase{"cli_command_help", "tessaril-cli", {"scan", "--help"}, 0, Stream::Out,
                    "usage: tessaril-cli scan --ip ADDRESS", "--check-bcd"},
        MannersCase{"cli_help_among_arguments", "tessaril-cli", {"check", "site", "--help"}, 0,
                    Stream::Out, "usage: tessaril-cli check PROJECT_DIR\n", ""},
        MannersCase{"cli_version", "tessaril-cli", {"--version"}, 0, Stream::Out,
                    kCliVersion.c_str(), ""},
        MannersCase{"cli_nothing", "tessaril-cli", {}, 1, Stream::Err,
                    "usage: tessaril-cli COMMAND [ARGS]", "  decode [FILE]"},
        MannersCase{"cli_unknown_command", "tessaril-cli", {"frobnicate"}, 1, Stream::Err,
                    "tessaril-cli: unknown command \"frobnicate\"", "usage: tessaril-cli COMMAND"},
        MannersCase{"cli_help_on_unknown_command", "tessaril-cli", {"help", "frobnicate"}, 1,
                    Stream::Err, "tessaril-cli: unknown command \"frobnicate\"",
                    "usage: tessaril-cli COMMAND"},
        MannersCase{"cli_version_with_more", "tessaril-cli", {"--version", "now"}, 1,
                    Stream::Err, "tessaril-cli: unknown command \"--version\"", "usage:"},
        MannersCase{"cli_command_missing_argument", "tessaril-cli", {"check"}, 1, Stream::Err,
                    "usage: tessaril-cli check PROJECT_DIR\n", ""},
        MannersCase{"cli_command_refusing_an_option", "tessaril-cli", {"scan", "--ip", "1.2.3"},
                    1, Stream::Err, "tessaril-cli scan: \"1.2.3\" is not an IPv4 address\n",
                    "\nusage: tessaril-cli scan --ip ADDRESS"},
        MannersCase{"sim_help_option", "tessaril-sim", {"--help"}, 0, Stream::Out,
                    "usage: tessaril-sim COMMAND [ARGS]", "  gateway --ip 127.0.0.x"},
        MannersCase{"sim_command_help", "tessaril-sim", {"bootloader", "--help"}, 0, Stream::Out,
                    "usage: tessaril-sim bootloader --link PATH", ""},
        MannersCase{"sim_version", "tessaril-sim", {"--version"}, 0, Stream::Out,
                    kSimVersion.c_str(), ""},
        MannersCase{"sim_nothing", "tessaril-sim", {}, 1, Stream::Err,
                    "usage: tessaril-sim COMMAND [ARGS]", "exit codes:"},
        MannersCase{"sim_unknown_command", "tessaril-sim", {"serve"}, 1, Stream::Err,
                    "tessaril-sim: unknown command \"serve\"", "usage: tessaril-sim COMMAND"},
        MannersCase{"sim_command_missing_argument", "tessaril-sim", {"gateway", "--ip"}, 1,
                    Stream::Err, "usage: tessaril-sim gateway --ip 127.0.0.x", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaril
