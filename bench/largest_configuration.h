#pragma once
// The largest configuration the converter takes (a full object table, every
// wireless meter, a full broadcast table) for the compiler and recovery
// benchmarks, and a reporter that prints how two benchmarks' times compare.

#include "core/common/safe_file.h"
#include "core/compiler/bank_compiler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace bench_support {

namespace fs = std::filesystem;

// One node element as the network editor writes it.
inline std::string node(int index, bool wireless, bool node_state, int variables, bool long_names)
{
    const std::string n = std::to_string(index);
    std::string xml = "<Nodo Enable_Node=\"1\" ";
    if (wireless)
        xml += "MBus_Type=\"2\" wMBus_ManID=\"" + std::to_string(0x1000 + index) + "\" wMBus_Add=\""
               + std::to_string(70000000 + index) + "\" wMBus_Ver=\"1\" wMBus_DevType=\"7\" wMBus_En_Key=\"0\" ";
    xml += "ID_Primary=\"" + std::to_string(index % 250 + 1) + "\" ID_Secondary=\"" + std::to_string(12000000 + index)
           + "\" Descrizione=\"" + (long_names ? "Building A meter " : "M") + n
           + "\" Send_SND_NKE=\"0\" Reset_App=\"0\" Node_State=\"" + (node_state ? "1" : "0")
           + "\" Ident_Num=\"0\" BCDtoINT_IN=\"0\" Swap_IN=\"0\" Node_ID_Type=\"" + std::to_string(index % 2)
           + "\" Var_List_Type=\"0\" Cut_After=\"2\" NS_VarType=\"0\" IN_VarType=\"0\">";
    // Energy, volume, power, flow, two temperatures, a time point and a text unit.
    static const char* const kTypes[] = {"0", "2", "6", "8", "12", "13", "20", "21"};
    for (int v = 0; v < variables; ++v) {
        const std::string type = kTypes[v % 8];
        xml += "<Variabile Enable=\"1\" Desc=\"" + (long_names ? "Building A meter " + n + " value " : "M" + n + " V")
               + std::to_string(v) + "\" Type=\"" + type + "\" Fun_Field=\"0\" Dim=\"2\" Unit=\"0\" StoNumber=\"0\" "
               + "Tariff=\"0\" VIFE=\"0\" BCDtoINT=\"0\" VIF_ASCII=\"" + (type == "21" ? "kWh" : "")
               + "\" Length=\"0\" Position=\"" + std::to_string(v + 1)
               + "\" BACnet_EngUnits=\"95\" BACnet_DataType=\"0\" Post_Operation=\"0\"/>";
    }
    return xml + "</Nodo>";
}

// The configuration that fills the object table: 2048 records with names of up
// to 16 characters, 1024 with names of up to 32.
inline void write_configuration(const fs::path& dir, bool long_names)
{
    fs::create_directories(dir);
    const int wired = long_names ? 123 : 250;
    const int node_states = long_names ? 4 : 12;
    std::string network = "<M-Bus_Network>";
    for (int i = 0; i < wired; ++i)
        network += node(i, false, i < node_states, 8, long_names);
    for (int i = 0; i < 32; ++i)
        network += node(wired + i, true, false, 1, long_names);
    network += "</M-Bus_Network><!--SW_VERSION = 1.614-->";
    const std::string par_gen =
        std::string("<Par_Gen><BACnet_IP1>192</BACnet_IP1><BACnet_IP2>168</BACnet_IP2><BACnet_IP3>0</BACnet_IP3>"
                    "<BACnet_IP4>5</BACnet_IP4><BACnet_PORT>47808</BACnet_PORT><BACnet_NAME_STA>bench</BACnet_NAME_STA>"
                    "<BACnet_DEV_IDE>4194303</BACnet_DEV_IDE><BACnet_Desc_Chars_Limit>")
        + (long_names ? "1" : "0")
        + "</BACnet_Desc_Chars_Limit><BACnet_EN_BBMD>1</BACnet_EN_BBMD><BACnet_Type>0</BACnet_Type>"
          "<Meter_Baud>3</Meter_Baud><Meter_Par>2</Meter_Par><Meter_Req_Delay>60</Meter_Req_Delay></Par_Gen>";
    std::string bdt = "<BACnet_BDT>";
    for (int i = 0; i < 10; ++i)
        bdt += "<row Enable=\"Y\" IP_Address=\"10.0." + std::to_string(i) + ".1\" SubNet_Mask=\"255.255.255.0\" "
               "Port=\"47808\" Mnemonic=\"peer\"/>";
    bdt += "</BACnet_BDT>";
    for (const auto& [file, text] : {std::pair{"M_Bus.xml", network}, {"ParGen.xml", par_gen}, {"BACnet_BDT.xml", bdt}})
        if (!tessaril::write_file_safely(dir / file, text))
            throw std::runtime_error("cannot write the benchmark configuration");
}

inline const fs::path& configuration(bool long_names)
{
    static const fs::path base = fs::temp_directory_path() / ("tessaril_bench_configuration_" + std::to_string(::getpid()));
    static std::map<bool, fs::path> written;
    if (!written.contains(long_names)) {
        written[long_names] = base / (long_names ? "long" : "short");
        write_configuration(written[long_names], long_names);
    }
    return written[long_names];
}

// Compiles the largest configuration, with 32-character names when the
// benchmark's argument is not 0.
inline void BM_Compile(benchmark::State& state)
{
    const auto& dir = configuration(state.range(0) != 0);
    for (auto _ : state) {
        auto result = tessaril::compiler::Build_Bank_Images(dir);
        if (result.status != tessaril::compiler::CompileStatus::Built) {
            state.SkipWithError(result.messages.empty() ? "refused" : result.messages.front().c_str());
            break;
        }
        benchmark::DoNotOptimize(result.images);
    }
}

// The statistic that stands for a benchmark over its repetitions: on a shared
// machine the fastest run is the one least disturbed by other work.
inline double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

// Runs a benchmark of the largest configuration in both name modes, nine times
// each, keeping the fastest run.
inline void in_both_name_modes(benchmark::internal::Benchmark* b)
{
    b->ArgName("long_names")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(9)->ComputeStatistics(
        "min", fastest);
}

// Removes the configurations `configuration` wrote.
inline void remove_configurations()
{
    std::error_code ignored;
    fs::remove_all(configuration(false).parent_path(), ignored);
}

// Keeps every run's time so the ratios can be printed after the table.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Over the repetitions the fastest run stands for the benchmark: on a shared
        // machine it is the one least disturbed by other work.
        for (const auto& run : runs) {
            if (run.error_occurred)
                continue;
            const auto name = run.run_name.function_name + "/" + run.run_name.args;
            const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            if (fastest || (run.run_type == Run::RT_Iteration && !fastest_.contains(name)))
                times_[name] = run.GetAdjustedCPUTime();
            if (fastest)
                fastest_.insert(name);
        }
    }
    // For both name modes, the fastest time of `measured` against that of `against`.
    void PrintRatio(const std::string& measured, const std::string& against, const std::string& against_label) const
    {
        for (const char* mode : {"0", "1"}) {
            const auto a = times_.find(measured + "/long_names:" + mode);
            const auto b = times_.find(against + "/long_names:" + mode);
            if (a == times_.end() || b == times_.end())
                continue;
            std::cout << (mode[0] == '0' ? "16-character names" : "32-character names") << ": " << measured << " "
                      << a->second << " ms, " << against_label << " " << b->second
                      << " ms (processor time), ratio " << a->second / b->second << "\n";
        }
    }

private:
    std::map<std::string, double> times_;
    std::set<std::string> fastest_;
};

} // namespace bench_support
