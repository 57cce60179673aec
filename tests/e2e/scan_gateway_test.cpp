// tessaril-sim as the converter on a loopback address and `tessaril-cli scan`
// against it.

#include "scan_programs.h"

#include "core/common/safe_file.h"
#include "core/mbus_network/network_editor_reader.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;
using scan_e2e::free_udp_port;
using scan_e2e::program;
using scan_e2e::run_program;
using scan_e2e::Simulator;

// The example meter files under the source tree. `write_line` and the usage table read them from
// here, so these tests need the examples to be present.
const fs::path kMeters = fs::path(TESSARIL_SOURCE_DIR) / "examples" / "meters";

// A folder of its own for each test, removed afterwards.
class ScratchFolder {
public:
    // The folder name joins the process id and the running test's name, so separate runs and
    // separate tests each get their own folder. It must be built inside a test body, because
    // `current_test_info()` is set only while a test runs.
    ScratchFolder()
        : path_(fs::temp_directory_path() /
                ("tessaril_scan_e2e_" + std::to_string(::getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::create_directories(path_);
    }
    // `remove_all` deletes the folder with everything written into it, including the `bin` folder
    // that `compile` creates.
    ~ScratchFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The meters of several example files as one line.
void write_line(const fs::path& target, std::initializer_list<const char*> files)
{
    // Gathers every meter from every listed file, in file order and then array order, into one
    // "meters" array.
    QJsonArray meters;
    for (const auto* file : files) {
        const auto text = read_whole_file(kMeters / file).value();
        for (const auto& meter : QJsonDocument::fromJson(QByteArray::fromStdString(text))
                                     .object()["meters"].toArray())
            meters.append(meter);
    }
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a simulator reads it.
    std::ofstream(target) << QJsonDocument(QJsonObject{{"meters", meters}}).toJson().toStdString();
}

// Runs a secondary scan over two simulated meters with `--save`. It checks the printed progress
// and values, reads the saved M_Bus.xml back, then compiles the folder and inspects bank3.bin.
TEST(ScanGateway, SecondaryScanFindsTheSimulatedMetersAndSavesThem)
{
    ScratchFolder folder;
    const auto line = folder.path() / "line.json";
    write_line(line, {"heat_meter.json", "electricity_meter.json"});
    // Each test here uses its own loopback address, so its simulator and sockets do not meet
    // another test's.
    const QString address = "127.0.0.31";
    // The probe socket is closed when `free_udp_port` returns, so the port was only free at that
    // moment; the simulator then binds it.
    const auto port = free_udp_port(address);
    // The constructor waits until tessaril-sim prints "listening", so the scan cannot start before
    // the gateway answers. The destructor stops the simulator at the end of the test.
    Simulator simulator(address, port, line);

    const auto saved = folder.path() / "M_Bus.xml";
    const auto run = run_program("tessaril-cli",
                                 {"scan", "--ip", address, "--port", QString::number(port), "--by",
                                  "secondary", "--save", QString::fromStdString(saved.string())});
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    const auto lines = run.out.split('\n');
    // Takes at most the first four lines, so a short output gives a shorter list and a failed
    // comparison instead of reading past the end.
    const QByteArrayList progress(lines.begin(), lines.begin() + std::min<qsizetype>(4, lines.size()));
    EXPECT_EQ(progress, (QByteArrayList{"Start Scan By Secondary Address", "ID = 12345678",
                                        "ID = 55512345", "Finish Scan By Secondary Address"}))
        << run.out.toStdString();
    // `contains` on a `QByteArrayList` matches whole lines, so the text, including its two leading
    // spaces, must match exactly.
    EXPECT_TRUE(lines.contains("  Value = 230.1 - Type = Electric Units Volts - At Phase L1 (U0S0T0)"));
    EXPECT_TRUE(lines.contains("Number of Slaves: 2"));

    const auto network = read_network_for_editor(saved);
    ASSERT_FALSE(network.error) << *network.error;
    ASSERT_EQ(network.nodes.size(), 2u);
    // Nodes are expected in this order: the heat meter 12345678 first, then the electricity meter
    // 55512345.
    EXPECT_EQ(network.nodes[0].Node_ID_Secondary, 12345678);
    EXPECT_EQ(network.nodes[0].Node_ID_Type, 1);
    EXPECT_EQ(network.nodes[0].Description, "KAM");
    EXPECT_EQ(network.nodes[0].Var_List.size(), 16u);
    EXPECT_EQ(network.nodes[1].Node_ID_Secondary, 55512345);
    EXPECT_EQ(network.nodes[1].Node_ID_Primary, 20);
    // The electricity meter's three frames are one node.
    EXPECT_EQ(network.nodes[1].Var_List.size(), 16u);
    // Its voltages and currents are one name in the 16 characters the converter
    // keeps: each takes the meter's address, the later ones a number of the meter too.
    EXPECT_EQ(network.nodes[1].Var_List[5].Description, "S55512345 Electric Units Volts - At Phase L1 (U0S0T0)");
    // The regex leaves the number after the dot open, so only its presence and the rest of the
    // name are fixed.
    EXPECT_THAT(network.nodes[1].Var_List[6].Description,
                testing::MatchesRegex(R"(S55512345\.[0-9]+ Electric Units Volts - At Phase L2 \(U0S0T0\))"));

    // The scan read at most 3 frames a meter: the file says 2 (frames minus one) and
    // the compiled node records 3 again.
    EXPECT_EQ(network.nodes[0].Cut_After, 2);
    EXPECT_EQ(network.nodes[1].Cut_After, 2);
    // `compile` takes the folder holding M_Bus.xml as the project and writes bin/bank3.bin inside
    // it.
    const auto project = QString::fromStdString(folder.path().string());
    const auto compile = run_program("tessaril-cli", {"compile", project});
    ASSERT_EQ(compile.exit_code, 0) << compile.err.toStdString();
    const auto inspect = run_program("tessaril-cli", {"inspect", project + "/bin/bank3.bin", "--json"});
    ASSERT_EQ(inspect.exit_code, 0) << inspect.err.toStdString();
    EXPECT_EQ(inspect.out.count("\"Cut_After\": 3"), 2) << inspect.out.toStdString();
    // Together with the count above, this requires exactly two Cut_After keys, both with the value
    // 3.
    EXPECT_EQ(inspect.out.count("\"Cut_After\""), 2);
}

// With an empty meter list the scan finds no slave, so the save is refused with exit 1 and no
// file.
TEST(ScanGateway, ASaveThatFindsNoMeterExitsOneAndWritesNothing)
{
    ScratchFolder folder;
    const auto line = folder.path() / "line.json";
    // The line has an empty meters array, so the gateway answers for no meter.
    ASSERT_TRUE(write_file_safely(line, R"({"meters": []})"));
    const QString address = "127.0.0.35";
    const auto port = free_udp_port(address);
    Simulator simulator(address, port, line);

    const auto saved = folder.path() / "M_Bus.xml";
    const auto run = run_program("tessaril-cli",
                                 {"scan", "--ip", address, "--port", QString::number(port), "--by",
                                  "secondary", "--save", QString::fromStdString(saved.string())});
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.err.contains("no slaves found, nothing saved")) << run.err.toStdString();
    // The slave count is still printed on standard output when the save is refused.
    EXPECT_TRUE(run.out.contains("Number of Slaves: 0")) << run.out.toStdString();
    // Not even an empty file may be left at the save path.
    EXPECT_FALSE(fs::exists(saved));
}

// A name that is not a regular file is refused before the scan starts, with its
// reason: the scan is not spent on a result that cannot be written, and a FIFO
// nobody reads does not make the command wait for ever.
struct SaveTargetCase {
    // Used as the case's suffix by the name generator and by `PrintTo`.
    const char* name;
    // Creates the non-regular object at the given path. As a plain function pointer, it only
    // accepts lambdas that capture nothing.
    void (*make)(const fs::path& at);
    // Text that standard error must contain besides the path itself.
    const char* reason;
};

// gtest calls this to print the parameter, so failure messages show the case name.
void PrintTo(const SaveTargetCase& c, std::ostream* out) { *out << c.name; }

class ScanSaveTarget : public testing::TestWithParam<SaveTargetCase> {};

TEST_P(ScanSaveTarget, IsRefusedBeforeTheScan)
{
    ScratchFolder folder;
    const auto target = folder.path() / "M_Bus.xml";
    // Creates the folder, FIFO or link at the save path before the command runs.
    GetParam().make(target);
    // Nothing answers there: a scan that started would end with exit 2.
    const auto run = run_program("tessaril-cli", {"scan", "--ip", "127.0.0.36", "--save",
                                                  QString::fromStdString(target.string())});
    ASSERT_FALSE(run.crashed);
    // Exit 3 marks a refused target. A scan that reaches no converter exits 2, and the usage
    // errors below exit 1.
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_TRUE(run.err.contains(QByteArray::fromStdString(target.string()))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(GetParam().reason)) << run.err.toStdString();
    // Empty standard output shows the scan printed no progress, so the check happened before it.
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
}

// The last argument names each case by its `name` field, giving suffixes Folder, Fifo and
// LinkToADevice.
INSTANTIATE_TEST_SUITE_P(Table, ScanSaveTarget, testing::Values(
    SaveTargetCase{"Folder", [](const fs::path& at) { fs::create_directory(at); }, "it is a folder"},
    SaveTargetCase{"Fifo", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "it is a FIFO"},
    SaveTargetCase{"LinkToADevice", [](const fs::path& at) { fs::create_symlink("/dev/null", at); },
                   "it is a device"}),
    [](const auto& info) { return std::string(info.param.name); });

// Another socket holds the local port, so the scan cannot open it and must end with that reason.
TEST(ScanGateway, AFailedStartEndsWithTheReason)
{
    const QString address = "127.0.0.34";
    QUdpSocket holder;
    // Port 0 lets the system choose a free port, and `DontShareAddress` keeps a second socket from
    // binding it too.
    ASSERT_TRUE(holder.bind(QHostAddress(address), 0, QAbstractSocket::DontShareAddress));
    const auto port = QString::number(holder.localPort());
    const auto run = run_program("tessaril-cli", {"scan", "--ip", address, "--local-port", port});
    // Exit 2 is the same code as for a silent converter; only the message tells the two cases
    // apart.
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(run.err.contains("cannot open the scan's UDP port " + port.toUtf8()))
        << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
}

TEST(ScanGateway, ConverterThatDoesNotAnswerEndsWithExitTwo)
{
    const QString address = "127.0.0.32";
    QUdpSocket silent;
    // The socket is bound but never reads or replies, so every request of the scan goes
    // unanswered.
    ASSERT_TRUE(silent.bind(QHostAddress(address), 0));
    const auto run = run_program("tessaril-cli", {"scan", "--ip", address, "--port",
                                                  QString::number(silent.localPort())});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(run.err.contains("Error! Device Analyzer not found")) << run.err.toStdString();
}

struct UsageCase {
    const char* name;
    // The first element chooses the program ("sim" runs tessaril-sim, anything else tessaril-cli)
    // and is not passed on.
    QStringList args;
    // Expected exit code: 1 for usage errors, 2 or 3 for the two simulator failures below.
    int exit_code;
    // Text that standard error must contain.
    const char* message;
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

class ProgramUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(ProgramUsage, IsRefusedWithAReason)
{
    const auto& c = GetParam();
    // `mid(1)` drops the program selector, so only the real arguments reach the program.
    const auto run = run_program(c.args[0].toStdString() == "sim" ? "tessaril-sim" : "tessaril-cli",
                                 c.args.mid(1));
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
}

// Cases that must fail with a reason. sim_bad_time_scale and sim_not_an_address pass a real meter
// file, so only their named option is wrong.
INSTANTIATE_TEST_SUITE_P(Table, ProgramUsage, testing::Values(
    UsageCase{"scan_without_ip", {"cli", "scan", "--by", "primary"}, 1, "--ip is required"},
    UsageCase{"scan_bad_ip", {"cli", "scan", "--ip", "192.168.2"}, 1, "not an IPv4 address"},
    UsageCase{"scan_bad_baud", {"cli", "scan", "--ip", "127.0.0.1", "--baud", "1000"}, 1, "--baud"},
    UsageCase{"scan_bad_parity", {"cli", "scan", "--ip", "127.0.0.1", "--parity", "mark"}, 1,
              "--parity"},
    UsageCase{"scan_reset_byte", {"cli", "scan", "--ip", "127.0.0.1", "--app-reset", "300"}, 1,
              "Send Reset Application Byte must be betwwen 0 to 255 or empty"},
    UsageCase{"scan_append_without_save", {"cli", "scan", "--ip", "127.0.0.1", "--append"}, 1,
              "--save"},
    UsageCase{"scan_local_port_zero", {"cli", "scan", "--ip", "127.0.0.1", "--local-port", "0"}, 1,
              "--local-port"},
    UsageCase{"scan_unknown_option", {"cli", "scan", "--ip", "127.0.0.1", "--fast"}, 1, "--fast"},
    UsageCase{"sim_without_meters", {"sim", "gateway", "--ip", "127.0.0.33"}, 1, "usage"},
    UsageCase{"sim_missing_meter_file",
              {"sim", "gateway", "--ip", "127.0.0.33", "--meters", "/nonexistent/line.json"}, 3,
              "/nonexistent/line.json"},
    UsageCase{"sim_bad_time_scale",
              {"sim", "gateway", "--ip", "127.0.0.33", "--time-scale", "0", "--meters",
               QString::fromStdString((kMeters / "line.json").string())}, 1, "usage"},
    UsageCase{"sim_not_an_address",
              {"sim", "gateway", "--ip", "localhost:1", "--meters",
               QString::fromStdString((kMeters / "line.json").string())}, 2, "IPv4"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaril
