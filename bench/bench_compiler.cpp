// Compiling the largest configuration the converter takes (a full object table)
// against only reading its three files, in both name modes. Prints both times
// and their ratio.
//
//   bench_compiler [benchmark options]
//   bench_compiler --write-configuration DIR [long]   writes the configuration
//                                                     for a timed CLI run

#include "largest_configuration.h"

#include "core/comm_settings/pargen_file.h"
#include "core/compiler/bank_compiler.h"
#include "core/mbus_network/bdt_file.h"
#include "core/mbus_network/network_others_reader.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <string>

namespace {

using bench_support::BM_Compile;
using bench_support::configuration;

void BM_ParseOnly(benchmark::State& state)
{
    const auto& dir = configuration(state.range(0) != 0);
    for (auto _ : state) {
        auto settings = tessaril::read_pargen_values(dir / "ParGen.xml");
        auto nodes = tessaril::read_network_for_compiler(dir / "M_Bus.xml");
        auto rows = tessaril::read_bdt_entries(dir / "BACnet_BDT.xml");
        benchmark::DoNotOptimize(settings);
        benchmark::DoNotOptimize(nodes);
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(BM_Compile)->Apply(bench_support::in_both_name_modes);
BENCHMARK(BM_ParseOnly)->Apply(bench_support::in_both_name_modes);

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--write-configuration") {
        bench_support::write_configuration(argv[2], argc >= 4 && std::string(argv[3]) == "long");
        std::cout << argv[2] << "\n";
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_Compile", "BM_ParseOnly", "parse only");
    benchmark::Shutdown();
    bench_support::remove_configurations();
    return 0;
}
