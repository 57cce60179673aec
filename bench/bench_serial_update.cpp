// Throughput of the boot-loader transfers through Tarm_SER over a pseudo-terminal
// against tessaril-sim bootloader (build tessaril-sim first; it is looked for next
// to this program).
//
// A pseudo-terminal has no line speed, so these figures show what the protocol's
// polling allows. On a real port at 115200 bit/s (8N1, 11520 characters per second)
// one 128-byte block costs a 273-character write frame, its acknowledgement
// (about 9 characters), a 15-character read command and a 258-character read reply:
// write and verify together move at most about 2650 bytes per second.

#include "io/serial_updater/tarm_ser.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace tessaril;

constexpr int kFileSize = 16 * 1024;
constexpr double kLineCharsPerSecond = 115200.0 / 10.0;
constexpr double kWriteCharsPerBlock = 273 + 9;
constexpr double kReadCharsPerBlock = 15 + 258;

// The simulator and a connected worker, shared by every benchmark.
struct Bench {
    ~Bench()
    {
        worker.reset();
        sim.terminate();
        sim.waitForFinished();
    }

    QTemporaryDir dir;
    QProcess sim;
    std::unique_ptr<Tarm_SER> worker;
    QString firmware;

    bool start()
    {
        sim.start(QCoreApplication::applicationDirPath() + "/tessaril-sim",
                  {"bootloader", "--link", dir.filePath("port")});
        if (!sim.waitForReadyRead(10000))
            return false;
        QByteArray data(kFileSize, '\0');
        for (int i = 0; i < kFileSize; ++i)
            data[i] = static_cast<char>(i * 7 + 3);
        firmware = dir.filePath("firmware.sim");
        QFile file(firmware);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != kFileSize)
            return false;
        file.close();
        worker = std::make_unique<Tarm_SER>(dir.filePath("port"));
        worker->start_worker();
        return wait_for(&Tarm_SER::connection_changed) && worker->res_connessione() == boot::ConnectionState::Open;
    }
    // Runs the event loop until the worker emits `signal`; false after two minutes.
    template <typename Signal>
    bool wait_for(Signal signal)
    {
        QEventLoop loop;
        QObject::connect(worker.get(), signal, &loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &loop, [&] { loop.exit(1); });
        return loop.exec() == 0;
    }
    bool finish(boot::StartResult started)
    {
        bool failed = true;
        const auto connection = QObject::connect(worker.get(), &Tarm_SER::ended,
                                                 [&](const boot::OperationEnd& end) { failed = end.failed; });
        const bool ended = started == boot::StartResult::Started && wait_for(&Tarm_SER::ended);
        QObject::disconnect(connection);
        return ended && !failed;
    }
    bool write()
    {
        std::int32_t Dim = 0;
        return finish(worker->write_mem_prg(0, Dim, firmware.toStdString()));
    }
    bool read()
    {
        return finish(worker->read_mem_prg(0, kFileSize, dir.filePath("copy.b79").toStdString()));
    }
};

Bench* g_bench = nullptr;

Bench& bench()
{
    return *g_bench;
}

void report(benchmark::State& state, double chars_per_block)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileSize);
    state.counters["line_limit_bytes_per_second"] = kLineCharsPerSecond / chars_per_block * 128.0;
}

void BM_Write(benchmark::State& state)
{
    auto& b = bench();
    for (auto _ : state)
        if (!b.write())
            state.SkipWithError("write failed");
    report(state, kWriteCharsPerBlock);
}

void BM_Read(benchmark::State& state)
{
    auto& b = bench();
    for (auto _ : state)
        if (!b.read())
            state.SkipWithError("read failed");
    report(state, kReadCharsPerBlock);
}

void BM_WriteAndVerify(benchmark::State& state)
{
    auto& b = bench();
    for (auto _ : state)
        if (!b.write() || !b.read())
            state.SkipWithError("transfer failed");
    report(state, kWriteCharsPerBlock + kReadCharsPerBlock);
}

BENCHMARK(BM_Write)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Read)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteAndVerify)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Bench shared;
    if (!shared.start()) {
        std::fprintf(stderr, "bench_serial_update: tessaril-sim bootloader did not start\n");
        return 1;
    }
    g_bench = &shared;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
