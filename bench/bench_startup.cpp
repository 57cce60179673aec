// Start-up time of the configurator: from process start to the main window shown
// (offscreen), against a process that shows an empty Qt window. Both run as
// children of this program, which times each child from spawn to exit.

#include "ui/common/qt_prompter.h"
#include "ui/shell/shell_environment.h"
#include "ui/shell/tftessarilfirmware.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string g_program_dir;  // the configurator's folder for the children

int show_empty_window(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(694, 484);
    window.show();
    QApplication::processEvents();
    return 0;
}

int show_configurator(int argc, char** argv, const char* program_dir)
{
    QApplication app(argc, argv);
    tessaril::QtPrompter prompter;
    tessaril::ShellEnvironment env = tessaril::program_environment(prompter);
    env.executable_dir = program_dir;
    env.app_data_dir = fs::path(program_dir) / "appdata";
    tessaril::TFTessarileFirmWare window(env);
    window.show();
    QApplication::processEvents();
    return 0;
}

// Runs this program as a child in `mode`; its wall time from spawn to exit in
// milliseconds, or a negative value when it could not run.
double time_child(const char* mode)
{
    static const std::string self = fs::read_symlink("/proc/self/exe").string();
    char* args[] = {const_cast<char*>(self.c_str()), const_cast<char*>("--child"),
                    const_cast<char*>(mode), const_cast<char*>(g_program_dir.c_str()), nullptr};
    const auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, args, environ) != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
        .count();
}

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// Each iteration starts an empty window and the configurator one after the other,
// so that both see the same load on the machine; the iteration's time is the
// configurator's. The counters give both medians and their ratio.
void BM_StartUp(benchmark::State& state)
{
    std::vector<double> empty;
    std::vector<double> configurator;
    for (auto _ : state) {
        const double empty_ms = time_child("empty");
        const double configurator_ms = time_child("configurator");
        if (empty_ms < 0 || configurator_ms < 0) {
            state.SkipWithError("a child process failed");
            return;
        }
        empty.push_back(empty_ms);
        configurator.push_back(configurator_ms);
        state.SetIterationTime(configurator_ms / 1000.0);
    }
    state.counters["empty_window_ms"] = median(empty);
    state.counters["main_window_ms"] = median(configurator);
    state.counters["ratio"] = median(configurator) / median(empty);
}

BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

// A program folder as delivered: the language files beside the program, the
// settings choosing Italian so that a language file is read at start.
void prepare_program_folder(const fs::path& dir)
{
    const fs::path delivered = fs::path(TESSARIL_SOURCE_DIR) / "apps" / "tessaril" / "LANGUAGE";
    fs::create_directories(dir / "LANGUAGE");
    for (const auto& entry : fs::directory_iterator(delivered))
        fs::copy_file(entry.path(), dir / "LANGUAGE" / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    fs::create_directories(dir / "PROJECTS" / "Plant");
    std::FILE* settings = std::fopen((dir / "Tessaril.xml").c_str(), "w");
    if (settings) {
        std::fputs("<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj>"
                   "<lastlang><language>Italiano</language></lastlang></Conf_Settings>",
                   settings);
        std::fclose(settings);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        return std::strcmp(argv[2], "empty") == 0 ? show_empty_window(argc, argv)
                                                  : show_configurator(argc, argv, argv[3]);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir folder;
    g_program_dir = folder.path().toStdString();
    prepare_program_folder(g_program_dir);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
