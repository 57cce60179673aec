// Wall time of a primary scan of addresses 0 to 250 at 38400 baud, through the scan
// worker at the product's real pacing, against tessaril-sim gateway simulating the
// line time of each reply (build tessaril-sim first; it is looked for next to this
// program). The figure to compare is the time the protocol's schedule mandates for
// the same line: the stated pauses and time-outs, and the line time of each reply
// that ends a wait early. Goal: wall time at most 1.02 times the schedule.
//
// The line holds the heat meter of examples/meters at address 5. Gateway commands
// are answered at once and the broadcast SND_NKE gets no reply, so the schedule is
//   500 + short time-out                         the broadcast SND_NKE
//   + 250 x (500 + long time-out)                 every silent address
//   + 500 + line time of REQ_UD2 and its reply    the meter at 5.
// One run takes over four minutes.

#include "core/scan/gateway.h"
#include "core/scan/request_frames.h"
#include "io/scan/mbus_scan_decode.h"
#include "virtual_line/meter_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace tessaril;

constexpr std::int32_t kBaud = 38400;
constexpr double kPrimaryPause = 500;
const char* const kAddress = "127.0.0.51";
const std::string kMeters = std::string(TESSARIL_SOURCE_DIR) + "/examples/meters/heat_meter.json";

// The schedule of the scan in ms, with the line time the simulator gives the meter.
double schedule_ms()
{
    auto line = sim::load_meter_file(kMeters).value();
    const auto frame = line.meters.at(0).frames.at(0);
    const auto address = line.meters.at(0).primary;
    sim::VirtualConverter converter(std::move(line.meters));
    const auto enable = std::string(kEnableAnalyzerCommand);
    (void)converter.Handle(std::vector<std::uint8_t>(enable.begin(), enable.end()));
    (void)converter.Handle(Build_Serial_Settings(kBaud, 1));
    const double reply = converter.Line_Time_Ms(Build_REQ_UD2(address, 0, {}), frame.size());
    return kPrimaryPause + Short_TimeOut(kBaud, 0) +
           250 * (kPrimaryPause + Long_TimeOut(kBaud, 0)) + kPrimaryPause + reply;
}

quint16 free_port()
{
    QUdpSocket probe;
    return probe.bind(QHostAddress(kAddress), 0) ? probe.localPort() : 0;
}

void BM_PrimaryScanAgainstSchedule(benchmark::State& state)
{
    const auto port = free_port();
    QProcess sim;
    sim.start(QCoreApplication::applicationDirPath() + "/tessaril-sim",
              {"gateway", "--ip", kAddress, "--port", QString::number(port), "--meters",
               QString::fromStdString(kMeters), "--line-time"});
    if (!sim.waitForReadyRead(10000)) {
        state.SkipWithError("tessaril-sim gateway did not start");
        return;
    }
    const double schedule = schedule_ms();
    double wall = 0;
    std::size_t slaves = 0;
    for (auto _ : state) {
        TMBusScanDecode worker;
        worker.Set_Converter_Port(port);
        ScanSettings settings;
        settings.IP_Address = kAddress;
        settings.Baudrate = kBaud;
        QEventLoop loop;
        QObject::connect(&worker, &TMBusScanDecode::Scan_Ended, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        if (!worker.Start_Scan(settings)) {
            state.SkipWithError("the scan did not start");
            break;
        }
        loop.exec();
        wall = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(wall / 1000);
        slaves = worker.Slaves().size();
        if (worker.Result() != ScanResult::Normal || slaves != 1)
            state.SkipWithError("the scan did not find the meter");
    }
    state.counters["wall_s"] = wall / 1000;
    state.counters["schedule_s"] = schedule / 1000;
    state.counters["wall_per_schedule"] = wall / schedule;
    sim.terminate();
    sim.waitForFinished();
}

BENCHMARK(BM_PrimaryScanAgainstSchedule)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
