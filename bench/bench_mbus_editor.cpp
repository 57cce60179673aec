// The M-Bus network editor on the largest network the converter takes (250
// wired nodes, 2,000 objects): opening it against reading its M_Bus.xml alone,
// in the same run, and a change of the selected variable.

#include "core/mbus_network/network_clipboard.h"
#include "core/mbus_network/network_editor_reader.h"
#include "core/mbus_network/network_writer.h"
#include "core/shell/catalogue.h"
#include "core/shell/project_folders.h"
#include "ui/common/qt_prompter.h"
#include "ui/mbus_network/tfbacnet_eng_unit.h"
#include "ui/mbus_network/meter_bus_node_page.h"
#include "ui/mbus_network/meter_bus_variable_page.h"
#include "ui/mbus_network/tfmeter_bus.h"
#include "ui/mbus_network/tfnewidnode.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tessaril;
using Clock = std::chrono::steady_clock;

constexpr int kNodes = 250;
constexpr int kVariablesPerNode = 8;

// Every other meter is read "By Position"; the variables cycle through the quantities.
std::vector<TNodo> largest_network()
{
    std::vector<TNodo> nodes;
    for (int n = 0; n < kNodes; ++n) {
        TNodo node;
        node.Description = "Meter " + std::to_string(n) + " staircase B";
        node.Node_ID_Type = n % 2;
        node.Node_ID_Primary = n;
        node.Node_ID_Secondary = 10000000 + n;
        node.Var_List_Type = static_cast<std::uint8_t>(n % 2);
        for (int v = 0; v < kVariablesPerNode; ++v) {
            TVariabile variable;
            variable.Description = "Value " + std::to_string(v) + " of meter " + std::to_string(n);
            variable.Type_Of_Data = v * 2;
            variable.Dimension = v % 7;
            variable.Position = static_cast<std::uint8_t>(v + 1);
            variable.BACnet_EngUnit = 62;
            node.Var_List.push_back(variable);
        }
        nodes.push_back(std::move(node));
    }
    return nodes;
}

struct Editor {
    Catalogue catalogue;
    ProjectFiles files;
    NetworkClipboard clipboard;
    QtPrompter prompter;
    std::unique_ptr<TFMeter_Bus> window;
    std::unique_ptr<TFNewIDNode> new_id;
    std::unique_ptr<TFBACnet_Eng_Unit> eng_unit;

    explicit Editor(const std::filesystem::path& project) : files(Set_Files(project))
    {
        window = std::make_unique<TFMeter_Bus>(catalogue, files, clipboard, "DU52310", prompter);
        new_id = std::make_unique<TFNewIDNode>(catalogue, "DU52310", prompter);
        eng_unit = std::make_unique<TFBACnet_Eng_Unit>(catalogue, "DU52310");
        window->Use_Dialogs(*new_id, *eng_unit);
    }
};

Editor* g_editor = nullptr;

// Wall time and this thread's processor time, in milliseconds. The processor
// time does not grow when other programs share the machine.
struct Stopwatch {
    Clock::time_point wall = Clock::now();
    double cpu = cpu_ms();

    static double cpu_ms()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    }
    double wall_ms() const { return std::chrono::duration<double, std::milli>(Clock::now() - wall).count(); }
    double cpu_since() const { return cpu_ms() - cpu; }
};

// Each iteration reads M_Bus.xml alone, then opens the editor on it (which reads
// the file again and fills the tree) and lets it paint, then closes it; the
// iteration's time is the opening's. The counters give the means of both (and
// of the painting, part of the opening) and their ratio, in processor time and
// in wall time.
void BM_OpenEditor(benchmark::State& state)
{
    double read_cpu = 0, read_wall = 0, open_cpu = 0, open_wall = 0, paint_cpu = 0;
    for (auto _ : state) {
        const Stopwatch reading;
        auto network = read_network_for_editor(g_editor->files.File_MBus);
        benchmark::DoNotOptimize(network);
        read_cpu += reading.cpu_since();
        read_wall += reading.wall_ms();

        const Stopwatch opening;
        g_editor->window->show();
        const Stopwatch painting;
        QApplication::processEvents();
        paint_cpu += painting.cpu_since();
        open_cpu += opening.cpu_since();
        const double opened = opening.wall_ms();
        open_wall += opened;
        state.SetIterationTime(opened / 1000.0);
        g_editor->window->reject();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["read_cpu_ms"] = read_cpu / n;
    state.counters["open_cpu_ms"] = open_cpu / n;
    state.counters["paint_cpu_ms"] = paint_cpu / n;
    state.counters["open_per_read_cpu"] = open_cpu / read_cpu;
    state.counters["open_per_read_wall"] = open_wall / read_wall;
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

// Expanding another node and selecting one of its variables, alternately By Type
// and By Position, until the pages have painted; the counter gives the processor
// time of one change.
void BM_SelectVariable(benchmark::State& state)
{
    TFMeter_Bus& editor = *g_editor->window;
    editor.show();
    QApplication::processEvents();
    int node = 0;
    double cpu = 0;
    for (auto _ : state) {
        node = (node + 97) % kNodes;
        const Stopwatch selecting;
        QTreeWidgetItem* item = editor.TW->topLevelItem(0)->child(node);
        editor.TW->expandItem(item);
        editor.TW->setCurrentItem(item->child(node % kVariablesPerNode));
        QApplication::processEvents();
        cpu += selecting.cpu_since();
    }
    state.counters["select_cpu_ms"] = cpu / static_cast<double>(state.iterations());
    editor.reject();
}
BENCHMARK(BM_SelectVariable)->Unit(benchmark::kMillisecond)->Iterations(200);

// Creating the editor and its two dialogs, as the program does at start for every
// run whether or not the network is edited.
void BM_CreateWindows(benchmark::State& state)
{
    for (auto _ : state) {
        Editor created(g_editor->files.File_MBus.parent_path());
        benchmark::DoNotOptimize(created.window.get());
    }
}
BENCHMARK(BM_CreateWindows)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const std::filesystem::path project = folder.path().toStdString();
    Editor editor(project);
    if (const auto written = write_network(editor.files.File_MBus, largest_network()); !written) {
        std::fprintf(stderr, "%s\n", written.error().c_str());
        return 1;
    }
    // The first showing builds the long lists once, as at the program's first use.
    editor.window->show();
    QApplication::processEvents();
    editor.window->reject();
    g_editor = &editor;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
