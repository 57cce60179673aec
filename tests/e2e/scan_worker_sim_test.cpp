// The scan worker against tessaril-sim gateway on a loopback address, both paced
// as the scan tests are (scan_programs.h): whole scans in seconds, and analyzer
// mode switched off however the scan ends.

#include "scan_programs.h"

#include "io/scan/mbus_scan_decode.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace tessaril {
namespace {

namespace fs = std::filesystem;
using scan_e2e::free_udp_port;
using scan_e2e::Simulator;

// The heat meter example. The tests expect it at primary address 5 with secondary address
// 12345678.
const fs::path kHeatMeter =
    fs::path(TESSARIL_SOURCE_DIR) / "examples" / "meters" / "heat_meter.json";
using scan_e2e::kLineTimeScale;
using scan_e2e::kWorkerTimeScale;

// The notice the worker sends for one tried primary address, found or not.
ScanNotice primary(quint32 address, bool found)
{
    return {NoticeKind::Meter, address, found, ScanKind::Primary};
}

// The heat meter at primary address 5 on a simulated line whose replies take
// their line time, and a worker paced like it.
class WorkerOnSimulator : public testing::Test {
protected:
    // Must run before any scan: it starts the simulator, gives the worker the port and pace, and
    // connects the recorder. A test without it records nothing.
    void start_simulator(const char* address)
    {
        address_ = address;
        const auto port = free_udp_port(address);
        // `--line-time` with `kLineTimeScale` makes replies take scaled line time, matching the
        // worker's `kWorkerTimeScale` time-outs.
        simulator_ = std::make_unique<Simulator>(
            address, port, kHeatMeter,
            QStringList{"--line-time", "--time-scale", QString::number(kLineTimeScale)});
        worker->Set_Converter_Port(port);
        worker->Set_Time_Scale(kWorkerTimeScale);
        // Each notice is stored in order, then passed to `on_notice` if one is set, so a test can
        // act at a given notice.
        QObject::connect(worker.get(), &TMBusScanDecode::Update_Slave_List,
                         [this](NoticeKind kind, quint32 number, bool found, ScanKind scan_kind) {
                             notices.push_back({kind, number, found, scan_kind});
                             if (on_notice)
                                 on_notice(notices.back());
                         });
    }

    ScanSettings settings(TScanType type = TScanType::saPrimaryAddress) const
    {
        ScanSettings s;
        s.IP_Address = address_;
        s.ScanType = type;
        return s;
    }

    // Checks the spy first, so a `Scan_Ended` already caught is not waited for again; otherwise it
    // waits up to 120 s.
    bool wait_for_end() { return ended.count() > 0 || ended.wait(120000); }

    // How often the simulator has reported analyzer mode switched to `state`.
    qsizetype analyzer_changes(const char* state)
    {
        // Counts every such line printed since the simulator started, so the count grows across
        // scans in one test.
        return simulator_->output().count(QByteArray("analyzer mode ") + state);
    }

    // `ended` is built from this pointer, so `worker` must be declared before it; members
    // initialise in declaration order.
    std::unique_ptr<TMBusScanDecode> worker = std::make_unique<TMBusScanDecode>();
    QSignalSpy ended{worker.get(), &TMBusScanDecode::Scan_Ended};
    std::vector<ScanNotice> notices;
    std::function<void(const ScanNotice&)> on_notice;
    std::unique_ptr<Simulator> simulator_;
    std::string address_;
};

TEST_F(WorkerOnSimulator, PrimaryScanTriesEveryAddressAndFindsTheMeterAt5)
{
    start_simulator("127.0.0.41");
    ASSERT_TRUE(worker->Start_Scan(settings()));
    ASSERT_TRUE(wait_for_end());

    std::vector<ScanNotice> expected{{NoticeKind::Start, 0, false, ScanKind::Primary}};
    // 251 meter notices for addresses 0 to 250, with only address 5 found, between one Start and
    // one End.
    for (quint32 address = 0; address <= 250; ++address)
        expected.push_back(primary(address, address == 5));
    expected.push_back({NoticeKind::End, 0, false, ScanKind::Primary});
    EXPECT_EQ(notices, expected);
    EXPECT_EQ(ended.at(0).at(0).value<ScanResult>(), ScanResult::Normal);
    const auto slaves = worker->Slaves();
    ASSERT_EQ(slaves.size(), 1u);
    EXPECT_EQ(slaves[0].Primary_Addresss, 5);
    EXPECT_EQ(slaves[0].Secondary_Addresss, "12345678");
    EXPECT_FALSE(slaves[0].List_Var.empty());
    // `printed` runs the event loop until the line appears; "on" must have been printed before
    // "off".
    ASSERT_TRUE(simulator_->printed("analyzer mode off"));
    EXPECT_LT(simulator_->output().indexOf("analyzer mode on"),
              simulator_->output().indexOf("analyzer mode off"));
}

TEST_F(WorkerOnSimulator, AbortedScanClosesInTheBackgroundThenTheNextScanRuns)
{
    start_simulator("127.0.0.42");
    // As when the window closes during the scan: abort, and a start right after it
    // finds the worker still closing.
    std::optional<StartRefusal> refusal;
    // Acts once, at the notice for address 3. Once `refusal` is set, later notices return early.
    on_notice = [&](const ScanNotice& n) {
        if (n.kind != NoticeKind::Meter || n.number != 3 || refusal)
            return;
        worker->Abort_Scan();
        const auto started = worker->Start_Scan(settings(TScanType::saSecondaryAddress));
        refusal = started ? std::nullopt : std::optional(started.error().refusal);
    };
    ASSERT_TRUE(worker->Start_Scan(settings()));
    ASSERT_TRUE(wait_for_end());
    EXPECT_EQ(refusal, StartRefusal::Busy);
    EXPECT_NE(notices.back().kind, NoticeKind::End) << "an aborted scan sends no closing notice";
    ASSERT_TRUE(simulator_->printed("analyzer mode off"));

    // Idle again: a secondary search runs to its end.
    on_notice = {};
    notices.clear();
    ended.clear();
    worker->Cancel_Device_List();
    ASSERT_TRUE(worker->Start_Scan(settings(TScanType::saSecondaryAddress)));
    ASSERT_TRUE(wait_for_end());
    EXPECT_EQ(notices, (std::vector<ScanNotice>{
                           {NoticeKind::Start, 0, false, ScanKind::Secondary},
                           {NoticeKind::Meter, 0x12345678, true, ScanKind::Secondary},
                           {NoticeKind::End, 0, false, ScanKind::Secondary}}));
    // Two "off" lines, one for each scan, show that the aborted scan also switched analyzer mode
    // off.
    ASSERT_TRUE(QTest::qWaitFor([&] { return analyzer_changes("off") == 2; }, 10000));
    EXPECT_EQ(analyzer_changes("on"), 2);
}

TEST_F(WorkerOnSimulator, DestroyingTheWorkerDuringAScanSwitchesAnalyzerModeOff)
{
    start_simulator("127.0.0.43");
    ASSERT_TRUE(worker->Start_Scan(settings()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.size() > 3; }, 30000));
    // Destroys the worker mid-scan, after more than three notices have arrived.
    worker.reset();
    EXPECT_TRUE(simulator_->printed("analyzer mode off"));
}

} // namespace
} // namespace tessaril
