// tessaril-cli report: the example's HTML is the committed page but for the day
// and the program's version, to a file or to standard output; a PDF is written
// without a display; --language takes a language file; wrong calls, folders,
// files and languages end with the documented exit codes and say why.

#include "core/common/safe_file.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaril {
namespace {

// Built by joining string literals with TESSARIL_SOURCE_DIR at compile time.
const QString kExample = TESSARIL_SOURCE_DIR "/examples/building";
const QString kItalian = TESSARIL_SOURCE_DIR "/apps/tessaril/LANGUAGE/Italiano.lng";

struct Run {
    int exit_code;
    // Kept as raw bytes so the page sent to standard output can be compared byte for byte with the
    // golden file.
    QByteArray out;
    QString err;
};

// Runs tessaril-cli with no display and no platform chosen.
Run run_cli(const QStringList& args)
{
    QProcess cli;
    auto environment = QProcessEnvironment::systemEnvironment();
    // With no display variables and no platform forced, the program must produce its report, PDF
    // included, as on a headless server.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    cli.setProcessEnvironment(environment);
    cli.start(TESSARIL_BINARY_DIR "/bin/tessaril-cli", args);
    // EXPECT rather than ASSERT: a timeout is recorded and whatever the process gave is still
    // returned for the checks that follow.
    EXPECT_TRUE(cli.waitForFinished(120000));
    return {cli.exitCode(), cli.readAllStandardOutput(), QString::fromUtf8(cli.readAllStandardError())};
}

// The page as the golden file has it: dated 2026-12-18 by version 9.999.
QByteArray as_golden(QByteArray html)
{
    QString text = QString::fromUtf8(html);
    // Any four-two-two digit date in the page becomes the golden file's date, so the comparison
    // does not depend on the day of the run.
    text.replace(QRegularExpression("\\d{4}-\\d{2}-\\d{2}"), "2026-12-18");
    // Only this exact version cell is rewritten; a build with another version number leaves its
    // number in the page and the comparison fails.
    text.replace("<td>1.614</td>", "<td>9.999</td>");
    return text.toUtf8();
}

QByteArray golden(const char* language)
{
    const auto bytes = read_whole_file(std::string(TESSARIL_SOURCE_DIR "/tests/data/report/building_") + language + ".html");
    EXPECT_TRUE(bytes) << bytes.error();
    // On a read error the failure is recorded and an empty array returned, so the comparison fails
    // instead of throwing.
    return QByteArray::fromStdString(bytes.value_or(""));
}

TEST(CliReport, WritesTheExamplesPageToAFileOrToStandardOutput)
{
    QTemporaryDir dir;
    // The upper-case extension must still be taken as HTML, since the result is compared with the
    // HTML golden page.
    const QString file = dir.filePath("building.HTML");
    auto run = run_cli({"report", kExample, file});
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_EQ(as_golden(QByteArray::fromStdString(read_whole_file(file.toStdString()).value_or(""))), golden("English"));

    // "-" as the file writes the page to standard output.
    run = run_cli({"report", kExample, "-", "--language", kItalian});
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_EQ(as_golden(run.out), golden("Italiano"));
}

TEST(CliReport, WritesAPdfWithoutADisplay)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("building.pdf");
    const auto run = run_cli({"report", kExample, file});
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    const auto bytes = read_whole_file(file.toStdString());
    ASSERT_TRUE(bytes) << bytes.error();
    EXPECT_TRUE(bytes->starts_with("%PDF-"));
    // A trailer at the very end shows the PDF was written to the end and closed.
    EXPECT_TRUE(bytes->ends_with("%%EOF\n")) << "the file is whole";
}

struct RefusedCase {
    const char* label;
    // "EXAMPLE" is replaced too, with the committed example folder.
    QStringList args; // "DIR" is the configuration folder, "OUT" a folder to write in
    int exit_code;
    const char* said;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.label; }

class CliReportRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(CliReportRefuses, EndsWithItsExitCodeAndSaysWhy)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("project");
    ASSERT_TRUE(QDir().mkpath(project));
    // A truncated network file, so the unreadable_network case fails while reading it.
    ASSERT_TRUE(write_file_safely((project + "/M_Bus.xml").toStdString(), "<M-Bus_Network><Nodo"));
    QStringList args;
    // Each argument is a copy, so replace does not change the case's own list.
    for (QString arg : GetParam().args)
        args << arg.replace("DIR", project).replace("EXAMPLE", kExample).replace("OUT", dir.path());
    const auto run = run_cli(args);
    EXPECT_EQ(run.exit_code, GetParam().exit_code);
    EXPECT_TRUE(run.err.contains(GetParam().said)) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    // No refused call, whatever its reason, may leave the output file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("out.html")));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CliReportRefuses,
    testing::Values(
        RefusedCase{"no_file", {"report", "EXAMPLE"}, 1, "a configuration folder and a file"},
        RefusedCase{"other_format", {"report", "EXAMPLE", "OUT/out.txt"}, 1, ".pdf or .html"},
        RefusedCase{"unknown_option", {"report", "EXAMPLE", "OUT/out.html", "--landscape"}, 1, "--landscape"},
        RefusedCase{"language_without_file", {"report", "EXAMPLE", "OUT/out.html", "--language"}, 1,
                    "--language takes a language file"},
        RefusedCase{"no_folder", {"report", "OUT/absent", "OUT/out.html"}, 3, "is not a configuration folder"},
        RefusedCase{"unreadable_network", {"report", "DIR", "OUT/out.html"}, 3, "M_Bus.xml"},
        RefusedCase{"missing_language_file", {"report", "EXAMPLE", "OUT/out.html", "--language", "OUT/Klingon.lng"},
                    3, "Klingon.lng"},
        RefusedCase{"unwritable_pdf", {"report", "EXAMPLE", "OUT/absent/out.pdf"}, 3, "out.pdf"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace tessaril
