// The device check of the largest configuration (2048 objects with names of up
// to 16 characters, 1024 with names of up to 32): requests sent and wall time
// per object, once against the simulator's BACnet device in the same process
// (codec, engine and device, no sockets) and once over loopback UDP against
// tessaril-sim bacnet, as the window and tessaril-cli run it.

#include "largest_configuration.h"

#include "core/bacnet/device_check_engine.h"
#include "core/bacnet/device_comparison.h"
#include "core/bacnet/expected_device.h"
#include "io/bacnet/device_check_worker.h"
#include "virtual_bacnet/virtual_bacnet_device.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QUdpSocket>

#include <deque>

namespace {

namespace fs = std::filesystem;
using namespace tessaril;
using namespace tessaril::bacnet;

// Device instance written into the copied ParGen.xml; both checks ask the device for this
// instance.
constexpr std::uint32_t kInstance = 10050;
// The in-process check uses this endpoint as it stands, port 0 included; the UDP check keeps only
// its address and adds the simulator's port.
const Endpoint kDevice{{127, 0, 0, 41}, 0};

// The largest configuration with a device instance a check can ask for, compiled.
const fs::path& compiled(bool long_names)
{
    // One compiled copy per name mode, so each configuration is copied and compiled at most once
    // per run; std::map keeps the returned references valid.
    static std::map<bool, fs::path> done;
    if (!done.contains(long_names)) {
        const auto& source = bench_support::configuration(long_names);
        const fs::path dir = source.string() + "_check";
        // Clears a copy left by an earlier run before copying the source again.
        fs::remove_all(dir);
        fs::copy(source, dir);
        auto par_gen = read_whole_file(dir / "ParGen.xml").value();
        // Replaces the first "4194303" (seven characters) with kInstance; if the text is absent,
        // find returns npos and std::string::replace throws std::out_of_range.
        par_gen.replace(par_gen.find("4194303"), 7, std::to_string(kInstance));
        if (!write_file_safely(dir / "ParGen.xml", par_gen) || !compiler::compile_configuration(dir).images_written())
            throw std::runtime_error("cannot compile the benchmark configuration");
        done[long_names] = dir;
    }
    return done[long_names];
}

void report(benchmark::State& state, std::size_t objects, std::size_t requests)
{
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["requests"] = static_cast<double>(requests);
    // Rate and invert together give seconds per object: 2048 objects checked in 1 s per iteration
    // show about 0.49 ms.
    state.counters["time_per_object"] =
        benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate
                                                             | benchmark::Counter::kInvert);
}

void BM_CheckInProcess(benchmark::State& state)
{
    // Range 0 selects names of up to 16 characters, 1 those of up to 32.
    const auto& dir = compiled(state.range(0) != 0);
    const auto served = sim::load_served_device(dir / "bin").value();
    const auto expected = expected_device(dir).value();
    std::size_t requests = 0;
    for (auto _ : state) {
        // A fresh device and engine each iteration, so no state carries over between checks.
        sim::VirtualBacnetDevice device(served);
        DeviceCheckEngine engine({kDevice, kInstance, std::nullopt});
        std::deque<CheckAction> actions;
        // Appends in order, so the queue runs the engine's actions first in, first out.
        const auto take = [&](std::vector<CheckAction> more) {
            for (auto& a : more)
                actions.push_back(std::move(a));
        };
        take(engine.start(0));
        std::optional<Bytes> reply;
        // Each SendRequest is answered at once by the device and the reply is held; the next
        // AwaitReply hands it to the engine. An AwaitReply with no reply held is only dropped. The
        // loop ends when the engine adds no more actions.
        while (!actions.empty()) {
            std::vector<CheckAction> more;
            if (const auto* send = std::get_if<SendRequest>(&actions.front()))
                reply = device.handle(send->datagram);
            else if (std::holds_alternative<AwaitReply>(actions.front()) && reply)
                more = engine.datagram(*std::exchange(reply, std::nullopt), kDevice, 1);
            actions.pop_front();
            take(std::move(more));
        }
        const auto checked = compare_device(expected, engine.reading());
        if (engine.failure() || !checked.all_match()) {
            state.SkipWithError("the check did not match");
            break;
        }
        // The request count of the last iteration is the one reported.
        requests = engine.requests();
    }
    report(state, served.objects.size(), requests);
}

// tessaril-sim bacnet on a loopback address for the UDP benchmark.
class Simulator {
public:
    Simulator(const fs::path& bin, quint16 port)
    {
        process_.start(QString(TESSARIL_BINARY_DIR) + "/bin/tessaril-sim",
                       {"bacnet", "--ip", "127.0.0.41", "--port", QString::number(port), "--bin",
                        QString::fromStdString(bin.string())});
        // Reads output until a chunk contains "listening", or until 10 s pass with no output. Each
        // read consumes what it gets, so the word must arrive within one chunk.
        while (!process_.readAllStandardOutput().contains("listening") && process_.waitForReadyRead(10000)) {
        }
    }
    ~Simulator()
    {
        // Asks the simulator to stop, then waits up to 5 s for it to exit.
        process_.terminate();
        process_.waitForFinished(5000);
    }

private:
    QProcess process_;
};

void BM_CheckOverUdp(benchmark::State& state)
{
    const auto& dir = compiled(state.range(0) != 0);
    const auto expected = expected_device(dir).value();
    // Binding to port 0 yields a free port; the socket is closed so the simulator can bind that
    // port.
    QUdpSocket probe;
    probe.bind(QHostAddress("127.0.0.41"), 0);
    const auto port = probe.localPort();
    probe.close();
    Simulator simulator(dir / "bin", port);
    DeviceCheckWorker worker;
    CheckOutcome outcome;
    for (auto _ : state) {
        QEventLoop loop;
        // Connected anew on each iteration's loop; the connection ends when that loop is
        // destroyed.
        QObject::connect(&worker, &DeviceCheckWorker::finished, &loop, [&](const CheckOutcome& o) {
            outcome = o;
            loop.quit();
        });
        // start returns false while a check is still running.
        if (!worker.start({{kDevice.ip, port}, kInstance, std::nullopt})) {
            state.SkipWithError("the worker is busy");
            break;
        }
        loop.exec();
        if (outcome.failure || !compare_device(expected, outcome.reading).all_match()) {
            state.SkipWithError("the check did not match");
            break;
        }
    }
    report(state, outcome.reading.objects.size(), outcome.requests);
}

void both_name_modes(benchmark::internal::Benchmark* b)
{
    // Both name modes, timed by wall clock, because the UDP check mostly waits.
    b->ArgName("long_names")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_CheckInProcess)->Apply(both_name_modes);
// Three iterations only, since each check runs over real sockets.
BENCHMARK(BM_CheckOverUdp)->Apply(both_name_modes)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Needed for QProcess, QUdpSocket and the event loops used by the benchmarks.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Deletes the generated configurations after every benchmark has run.
    bench_support::remove_configurations();
    return 0;
}
