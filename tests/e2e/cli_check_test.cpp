/*
 * Runs the built tessaril-cli binary through QProcess against configuration folders written into
 * temporary directories. A folder the program accepts gives exit code 0 and no output. Refusals
 * give exit code 3, with one line per problem on standard output, each prefixed by its file and
 * place, and compile refusals coming after the file checks. A missing folder argument gives 1. The
 * last test builds configurations that every file check passes but the compile refuses, and it
 * requires both check and compile to fail.
 */
#include "core/common/safe_file.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaril {
namespace {

struct Run {
    int exit_code;
    QString out;
    QString err;
};

// The binary path is fixed at build time. Output is decoded as UTF-8, and a run that exceeds 60
// seconds fails the expectation but still returns what was collected.
Run run_cli(const QStringList& args)
{
    QProcess cli;
    cli.start(TESSARIL_BINARY_DIR "/bin/tessaril-cli", args);
    EXPECT_TRUE(cli.waitForFinished(60000));
    return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
            QString::fromUtf8(cli.readAllStandardError())};
}

TEST(CliCheck, ExampleProjectIsAcceptable)
{
    // The shipped example must pass both the file checks and the compile, with nothing printed.
    const auto run = run_cli({"check", TESSARIL_SOURCE_DIR "/examples/building"});
    EXPECT_EQ(run.exit_code, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

TEST(CliCheck, ListsEveryRefusedValueWithFileAndPlace)
{
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    // This ParGen has no Meter_Baud, which adds the last, compile line after the file refusals.
    ASSERT_TRUE(write_file_safely(root + "/ParGen.xml",
                                  "<ParGen><BACnet_Type>0</BACnet_Type><BACnet_PORT>10000</BACnet_PORT>"
                                  "</ParGen>"));
    ASSERT_TRUE(write_file_safely(
        root + "/M_Bus.xml",
        "<M-Bus_Network><Nodo Descrizione=\"Heat\" ID_Primary=\"300\" Node_ID_Type=\"0\">"
        "<Variabile Enable=\"1\" Desc=\"Energy\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\" Position=\"0\"/>"
        "</Nodo></M-Bus_Network>"));
    // The octet 300 makes the IP address invalid, which gives the BDT line.
    ASSERT_TRUE(write_file_safely(root + "/BACnet_BDT.xml",
                                  "<BACnet_BDT><R Enable=\"Y\" IP_Address=\"192.168.1.300\" "
                                  "SubNet_Mask=\"255.255.255.0\" Port=\"47808\"/></BACnet_BDT>"));

    const auto run = run_cli({"check", dir.path()});
    EXPECT_EQ(run.exit_code, 3);
    // Skipping empty parts drops the piece after the final newline, so exactly five non-empty
    // lines are expected.
    const auto lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << run.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("ParGen.xml: BACnet_PORT: ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("M_Bus.xml: node 1 \"Heat\": ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("M_Bus.xml: node 1 \"Heat\" variable 1 \"Energy\": "))
        << lines[2].toStdString();
    // Lines keep file order, ParGen then M_Bus then BACnet_BDT, and within M_Bus a node's own line
    // comes before its variables' lines.
    EXPECT_TRUE(lines[3].startsWith("BACnet_BDT.xml: row 1: Error row 1!! IP Address"))
        << lines[3].toStdString();
    // The dialogs take a missing line setting as its default; the compile does not.
    EXPECT_TRUE(lines[4].startsWith("compile: refused: ParGen.xml: the element Meter_Baud is missing"))
        << lines[4].toStdString();
}

TEST(CliCheck, BrokenFilesAndMissingFolderAreReportedByName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(write_file_safely(dir.path().toStdString() + "/ParGen.xml", "<ParGen><BACnet"));
    auto run = run_cli({"check", dir.path()});
    EXPECT_EQ(run.exit_code, 3);
    // An unterminated document is reported under the file's name, with a reason saying it is not
    // well formed.
    EXPECT_TRUE(run.out.startsWith("ParGen.xml: document: "));
    EXPECT_TRUE(run.out.contains("ParGen.xml\": it is not a well-formed XML document")) << run.out.toStdString();

    run = run_cli({"check", dir.path() + "/absent"});
    EXPECT_EQ(run.exit_code, 3);
    // A missing folder is reported on standard error, not on standard output, and its name is
    // included.
    EXPECT_TRUE(run.err.contains("absent"));

    // With no folder argument, the exit code is 1, which sets a usage error apart from a refused
    // configuration.
    EXPECT_EQ(run_cli({"check"}).exit_code, 1);
}

std::string repeated(std::string_view piece, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

// Values every dialog accepts, in configurations the compile refuses.
TEST(CliCheck, ListsWhatTheCompileRefuses)
{
    const std::string settings = "<Par_Gen><Meter_Baud>3</Meter_Baud><Meter_Par>2</Meter_Par>"
                                 "<Meter_Req_Delay>100</Meter_Req_Delay>";
    // Each object with a name of its own, so that only the compile refuses them.
    std::string variables;
    // 2045 variables with distinct descriptions, so no name clash is reported and only the size of
    // the object table is refused.
    for (int i = 0; i < 2045; ++i)
        variables += R"(<Variabile Enable="1" Desc="v)" + std::to_string(i) + R"(" Type="0" Fun_Field="0" Dim="2"/>)";
    struct Case {
        const char* name;
        std::string par_gen;
        std::string network;
        std::string bdt;
        const char* refusal;
    };
    // Each case breaks one compile limit: 11 broadcast rows with BBMD enabled, too many object
    // records, or missing line settings.
    const Case cases[] = {
        {"11 broadcast rows with BBMD", settings + "<BACnet_EN_BBMD>1</BACnet_EN_BBMD></Par_Gen>", "",
         "<BACnet_BDT>" + repeated(R"(<row Enable="Y" IP_Address="10.0.0.1" SubNet_Mask="255.0.0.0" Port="47808"/>)", 11)
             + "</BACnet_BDT>",
         "BACnet_BDT.xml has 11 rows"},
        {"more objects than the table holds", settings + "</Par_Gen>",
         "<M-Bus_Network><Nodo Descrizione=\"n\">" + variables + "</Nodo></M-Bus_Network>", "",
         "2049 object records"},
        {"line settings missing", "<Par_Gen><Meter_Par>2</Meter_Par><Meter_Req_Delay>1</Meter_Req_Delay></Par_Gen>",
         "", "", "Meter_Baud is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const std::string root = dir.path().toStdString();
        ASSERT_TRUE(write_file_safely(root + "/ParGen.xml", c.par_gen));
        // An empty text means the file is not written at all; the cases rely on check accepting a
        // folder without M_Bus.xml or BACnet_BDT.xml.
        if (!c.network.empty()) {
            ASSERT_TRUE(write_file_safely(root + "/M_Bus.xml", c.network));
        }
        if (!c.bdt.empty()) {
            ASSERT_TRUE(write_file_safely(root + "/BACnet_BDT.xml", c.bdt));
        }
        const auto run = run_cli({"check", dir.path()});
        EXPECT_EQ(run.exit_code, 3);
        EXPECT_TRUE(run.out.startsWith("compile: refused: ")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(c.refusal)) << run.out.toStdString();
        // The compile command must refuse the same folder with the same exit code, so check
        // reports what compile would reject.
        EXPECT_EQ(run_cli({"compile", dir.path()}).exit_code, 3);
    }
}

} // namespace
} // namespace tessaril
