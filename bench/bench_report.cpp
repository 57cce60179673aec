// The configuration report of the largest configuration (2048 objects with names
// of up to 16 characters, 1024 with names of up to 32) against its compile:
// building the report (reading the files, the EDE export's objects, the
// configuration check with its own compile, the document's texts), then that and
// the HTML page, the layout on the PDF writer's pages, and the PDF written by Qt's
// PDF writer. Prints the times and their ratios to the compile.

#include "largest_configuration.h"

#include "core/configuration_check/configuration_check.h"
#include "core/report/report_html.h"
#include "core/report/report_model.h"
#include "core/shell/catalogue.h"
#include "ui/report/report_pages.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace {

using bench_support::BM_Compile;
using bench_support::configuration;
using namespace tessaril;

report::ReportDocument build_report(benchmark::State& state, const Catalogue& catalogue)
{
    const auto& dir = configuration(state.range(0) != 0);
    auto model = report::build_report_model(dir, {"bench", local_time_now(), "bench"}, catalogue);
    if (!model) {
        state.SkipWithError(model.error().c_str());
        return {};
    }
    return report::report_document(*model, catalogue);
}

// The configuration check alone, which the report's build runs with its own compile.
void BM_Check(benchmark::State& state)
{
    const Catalogue catalogue;
    const auto& dir = configuration(state.range(0) != 0);
    for (auto _ : state) {
        auto findings = check_configuration(dir, catalogue);
        benchmark::DoNotOptimize(findings);
    }
}

void BM_ReportBuild(benchmark::State& state)
{
    const Catalogue catalogue;
    for (auto _ : state) {
        auto document = build_report(state, catalogue);
        benchmark::DoNotOptimize(document);
    }
}

void BM_ReportPdf(benchmark::State& state)
{
    const Catalogue catalogue;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto document = build_report(state, catalogue);
        auto pdf = report_pdf(document);
        if (!pdf) {
            state.SkipWithError(pdf.error().c_str());
            break;
        }
        bytes = static_cast<std::size_t>(pdf->size());
        benchmark::DoNotOptimize(pdf);
    }
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}

// The report laid out on the PDF writer's pages, without painting them.
void BM_ReportLayout(benchmark::State& state)
{
    const Catalogue catalogue;
    for (auto _ : state) {
        const auto document = build_report(state, catalogue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageLayout(report_page_layout());
        ReportPages pages(document, writer);
        benchmark::DoNotOptimize(pages.page_count());
        state.counters["pages"] = pages.page_count();
    }
}

void BM_ReportHtml(benchmark::State& state)
{
    const Catalogue catalogue;
    for (auto _ : state) {
        auto html = report::report_html(build_report(state, catalogue));
        benchmark::DoNotOptimize(html);
    }
}

BENCHMARK(BM_Compile)->Apply(bench_support::in_both_name_modes);
BENCHMARK(BM_Check)->Apply(bench_support::in_both_name_modes);
BENCHMARK(BM_ReportBuild)->Apply(bench_support::in_both_name_modes);
BENCHMARK(BM_ReportHtml)->Apply(bench_support::in_both_name_modes);
BENCHMARK(BM_ReportLayout)->Apply(bench_support::in_both_name_modes);
BENCHMARK(BM_ReportPdf)->Apply(bench_support::in_both_name_modes);

} // namespace

int main(int argc, char** argv)
{
    // Qt's PDF writer lays text out with the fonts of a platform; the offscreen one needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    QGuiApplication app(qt_argc, argv);
    benchmark::Initialize(&argc, argv);
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_Check", "BM_Compile", "compile");
    reporter.PrintRatio("BM_ReportBuild", "BM_Compile", "compile");
    reporter.PrintRatio("BM_ReportHtml", "BM_Compile", "compile");
    reporter.PrintRatio("BM_ReportLayout", "BM_Compile", "compile");
    reporter.PrintRatio("BM_ReportPdf", "BM_Compile", "compile");
    benchmark::Shutdown();
    bench_support::remove_configurations();
    return 0;
}
