// Recovering the largest configuration the converter takes from its bank images
// against compiling it, in both name modes. The compile takes the three files and
// builds every image in memory; the recovery takes every image and builds the
// configuration in memory, which should cost at most what compiling costs (a
// ratio at or below 1). A second figure adds the text of the three files, as
// their writers make it, to the recovery.
//
//   bench_recovery [benchmark options]

#include "largest_configuration.h"

#include "core/comm_settings/pargen_file.h"
#include "core/compiler/bank_compiler.h"
#include "core/mbus_network/bdt_file.h"
#include "core/mbus_network/network_writer.h"
#include "core/recovery/configuration_recovery.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

using bench_support::BM_Compile;
using bench_support::configuration;
using namespace tessaril;

const std::vector<compiler::BankImage>& images(bool long_names)
{
    static std::map<bool, std::vector<compiler::BankImage>> compiled;
    if (!compiled.contains(long_names))
        compiled[long_names] = compiler::Build_Bank_Images(configuration(long_names)).images;
    return compiled[long_names];
}

// Recovers the largest configuration once an iteration and hands the result to `use`.
template <typename Use>
void recover_each(benchmark::State& state, Use use)
{
    const auto& given = images(state.range(0) != 0);
    for (auto _ : state) {
        auto recovered = compiler::recover_configuration(given);
        if (!recovered) {
            state.SkipWithError(recovered.error().c_str());
            break;
        }
        use(*recovered);
    }
}

void BM_Recover(benchmark::State& state)
{
    recover_each(state, [](compiler::RecoveredConfiguration& recovered) { benchmark::DoNotOptimize(recovered); });
}

void BM_RecoverWithFileTexts(benchmark::State& state)
{
    recover_each(state, [](const compiler::RecoveredConfiguration& recovered) {
        auto settings = pargen_text(recovered.settings.value());
        auto network = network_xml_text(recovered.nodes, recovered.wireless);
        auto rows = bdt_text(recovered.broadcast_rows);
        benchmark::DoNotOptimize(settings);
        benchmark::DoNotOptimize(network);
        benchmark::DoNotOptimize(rows);
    });
}

BENCHMARK(BM_Compile)->Apply(bench_support::in_both_name_modes);
BENCHMARK(BM_Recover)->Apply(bench_support::in_both_name_modes);
BENCHMARK(BM_RecoverWithFileTexts)->Apply(bench_support::in_both_name_modes);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_Recover", "BM_Compile", "compile");
    reporter.PrintRatio("BM_RecoverWithFileTexts", "BM_Compile", "compile");
    benchmark::Shutdown();
    bench_support::remove_configurations();
    return 0;
}
