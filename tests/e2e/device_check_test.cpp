// tessaril-cli device-check against tessaril-sim bacnet serving the compiled
// example project: every object matches; each simulated fault shows in its row
// with exit code 1; a silent or refusing device ends with exit code 3 and the reason.

#include "scan_programs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;
using scan_e2e::run_program;
using scan_e2e::Simulator;

// The loopback address the simulator listens on; each check picks a free UDP port on it.
const QString kAddress = QStringLiteral("127.0.0.23");

// The example is copied and compiled once for the whole suite; every test serves the same bin
// folder through its own simulator.
class DeviceCheck : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        project_ = fs::temp_directory_path() / ("tessaril_device_check_" + std::to_string(::getpid()));
        fs::remove_all(project_);
        fs::copy(fs::path(TESSARIL_SOURCE_DIR) / "examples" / "building", project_);
        const auto compiled = run_program("tessaril-cli", {"compile", folder()});
        // Every later test needs the compiled images, so a failed compile stops the suite setup
        // here.
        ASSERT_EQ(compiled.exit_code, 0) << compiled.err.toStdString();
    }
    static void TearDownTestSuite() { fs::remove_all(project_); }

    static QString folder() { return QString::fromStdString(project_.string()); }

    // device-check of the example against the simulator started with `faults`.
    scan_e2e::Run check(const QStringList& faults, const QStringList& options = {"--json"})
    {
        // A fresh port for each call, so one simulator is never reused by the next case.
        const auto port = scan_e2e::free_udp_port(kAddress);
        // The simulator serves the compiled bin folder with the case's fault options appended. It
        // is a local object, so it stays up while device-check runs and is ended when check
        // returns.
        Simulator simulator(QStringList{"bacnet", "--ip", kAddress, "--port", QString::number(port), "--bin",
                                        folder() + "/bin"}
                            + faults);
        // The target is given as address:port. The options default to --json; passing {} gives the
        // text report.
        return run_program("tessaril-cli", QStringList{"device-check", folder(), kAddress + ":" + QString::number(port),
                                                       "--timeout", "200"}
                                               + options);
    }

    // On a parse failure the expectation fails and an empty object comes back, so later lookups
    // give default values instead of throwing.
    static QJsonObject report(const scan_e2e::Run& run)
    {
        QJsonParseError error;
        const auto document = QJsonDocument::fromJson(run.out, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
        return document.object();
    }

    static inline fs::path project_;
};

TEST_F(DeviceCheck, EveryObjectOfTheExampleMatches)
{
    // The text report goes to standard output.
    const auto run = check({}, {});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Device 10050 \"Building-A MBus\"")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Every object matches the configuration.")) << run.out.toStdString();
    // Progress goes to standard error, which keeps standard output a clean report.
    EXPECT_TRUE(run.err.contains("Reading the objects")) << "progress goes to standard error";

    const auto json = report(check({}));
    EXPECT_TRUE(json["all_match"].toBool());
    // The example project publishes 31 objects.
    EXPECT_EQ(json["objects"].toArray().size(), 31);
    EXPECT_EQ(json["device"].toObject()["instance"].toInt(), 10050);
}

TEST_F(DeviceCheck, EachFaultShowsInItsRow)
{
    struct Case {
        QStringList faults;
        int type;
        int instance;
        QString status;
    };
    // Each fault names one object as type:instance, with a new value after '=' where it changes a
    // property.
    const Case cases[] = {
        {{"--missing", "0:3"}, 0, 3, "missing"},
        {{"--unit", "0:4=64"}, 0, 4, "unit_differs"},
        {{"--name", "48:2=Other"}, 48, 2, "name_differs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faults.join(' ').toStdString());
        const auto run = check(c.faults);
        // Exit code 1 means the device answered but at least one object differs.
        EXPECT_EQ(run.exit_code, 1) << run.err.toStdString();
        const auto json = report(run);
        EXPECT_EQ(json["differing"].toInt(), 1);
        for (const auto& value : json["objects"].toArray()) {
            const auto row = value.toObject();
            // Every other row must still read "matches", so a fault that spilled onto another
            // object would fail here.
            const bool faulty = row["type"].toInt() == c.type && row["instance"].toInt() == c.instance;
            EXPECT_EQ(row["status"].toString(), faulty ? c.status : "matches")
                << row["type"].toInt() << ":" << row["instance"].toInt();
        }
    }
}

TEST_F(DeviceCheck, ASilentOrRefusingDeviceEndsWithTheReason)
{
    struct Case {
        QStringList faults;
        QByteArray reason;
    };
    // The reject and abort reasons are given as numbers, and the message shows each number with
    // its name.
    const Case cases[] = {
        {{"--silent"}, "no I-Am from device instance 10050"},
        {{"--reject", "9"}, "rejected a request, reason 9 unrecognized-service"},
        {{"--abort", "4"}, "aborted a request, reason 4 segmentation-not-supported"},
    };
    for (const auto& c : cases) {
        const auto run = check(c.faults);
        // Exit code 3 is for a device that gives no usable answer, as opposed to 1 for
        // differences.
        EXPECT_EQ(run.exit_code, 3) << c.faults.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
        // No report is printed when the check could not run.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

TEST_F(DeviceCheck, RefusesWhatItCannotUse)
{
    // 300 is out of the octet range, so the address is refused as a usage error with exit code 1.
    const auto usage = run_program("tessaril-cli", {"device-check", folder(), "127.0.0.300"});
    EXPECT_EQ(usage.exit_code, 1);
    EXPECT_TRUE(usage.err.contains("not an IPv4 address")) << usage.err.toStdString();
    // A folder that does not exist is an input error, exit code 3.
    const auto missing = run_program("tessaril-cli", {"device-check", folder() + "/none", "127.0.0.1"});
    EXPECT_EQ(missing.exit_code, 3) << missing.err.toStdString();
}

} // namespace
} // namespace tessaril
