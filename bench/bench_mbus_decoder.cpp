// Frames decoded per second: real meters' response frames of ten data records
// each, decoded as a scan does (frame acceptance, then Decode_Frame).

#include "core/scan/hex_text.h"
#include "core/scan/telegram_decoder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// Corpus frames that decode to ten records each: a heat meter and a water meter.
constexpr const char* kTenRecordFrames[] = {"siemens_wfh21", "sontex_supercal_531_telegram1"};

std::vector<std::vector<std::uint8_t>> load_frames()
{
    const auto dir = fs::path(TESSARIL_SOURCE_DIR) / "tests/data/mbus-telegrams/test-frames";
    std::vector<std::vector<std::uint8_t>> frames;
    for (const auto* name : kTenRecordFrames) {
        std::ifstream in(dir / (std::string(name) + ".hex"));
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        auto bytes = tessaril::parse_hex_bytes(text);
        if (!bytes)
            throw std::runtime_error(std::string(name) + ": " + bytes.error());
        frames.push_back(std::move(*bytes));
    }
    return frames;
}

void BM_DecodeTenRecordFrames(benchmark::State& state)
{
    const auto frames = load_frames();
    std::size_t records = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& frame = frames[i++ % frames.size()];
        tessaril::WiredSlaveList slaves;
        if (tessaril::Frame_Accepted(frame)) {
            const auto decoded = tessaril::Decode_Frame(slaves, std::nullopt, frame);
            records += slaves[decoded->index].List_Var.size();
        }
        benchmark::DoNotOptimize(slaves);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["records_per_frame"] =
        static_cast<double>(records) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DecodeTenRecordFrames);

} // namespace

BENCHMARK_MAIN();
