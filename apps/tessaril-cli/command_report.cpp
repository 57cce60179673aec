// tessaril-cli report PROJECT_DIR OUT.pdf|OUT.html [--language FILE]: the
// configuration report, as PDF or HTML by the extension of OUT ("-" writes HTML
// to standard output), dated today; the configuration name is the folder's name.
// The texts are English, or those of the language file FILE. A PDF is laid out
// by Qt's PDF writer, which needs no display.

#include "cli_command.h"
#include "project_folder.h"

#include "core/common/safe_file.h"
#include "core/report/report_html.h"
#include "core/report/report_model.h"
#include "core/shell/catalogue.h"
#include "core/shell/language_file.h"
#include "core/shell/product.h"
#include "core/shell/project_folders.h"
#include "ui/report/report_pages.h"

#include <QGuiApplication>

#include <algorithm>
#include <expected>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace tessaril::cli {
namespace {

constexpr std::string_view kLanguageOption = "--language";
constexpr std::string_view kStandardOutput = "-";

enum class Format { Pdf, Html };

struct ReportArguments {
    std::filesystem::path project;
    std::string out;
    Format format = Format::Html;
    std::optional<std::filesystem::path> language;
};

// The format named by the extension of `out`, in any letter case.
std::optional<Format> format_of(std::string_view out)
{
    if (out == kStandardOutput)
        return Format::Html;
    std::string extension = std::filesystem::path(out).extension().string();
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    if (extension == ".pdf")
        return Format::Pdf;
    if (extension == ".html" || extension == ".htm")
        return Format::Html;
    return std::nullopt;
}

std::expected<ReportArguments, std::string> parse_arguments(std::span<char* const> args)
{
    ReportArguments parsed;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == kLanguageOption) {
            if (i + 1 == args.size())
                return std::unexpected(std::string("--language takes a language file"));
            parsed.language = args[++i];
        } else if (arg.starts_with("--")) {
            return std::unexpected("unknown option \"" + std::string(arg) + "\"");
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.size() != 2)
        return std::unexpected(std::string("report takes a configuration folder and a file"));
    const auto format = format_of(files[1]);
    if (!format)
        return std::unexpected(std::string("the report is written as .pdf or .html, or as HTML to \"-\""));
    parsed.project = std::filesystem::path(files[0]).lexically_normal();
    parsed.out = files[1];
    parsed.format = *format;
    return parsed;
}

// Writes `bytes` to standard output; false, with a message, when it cannot.
bool write_standard_output(std::string_view bytes)
{
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    if (std::cout)
        return true;
    std::cerr << "tessaril-cli: cannot write the report to standard output\n";
    return false;
}

// Lays the report out as PDF without a display: Qt's offscreen platform unless one is chosen.
std::expected<void, std::string> write_pdf(const report::ReportDocument& document, const std::filesystem::path& out)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "tessaril-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    return write_report_pdf(document, out);
}

} // namespace

int run_report(std::span<char* const> args)
{
    const auto parsed = parse_arguments(args);
    if (!parsed) {
        std::cerr << "tessaril-cli report: " << parsed.error() << '\n';
        return kUsage;
    }
    if (const auto problem = project_folder_problem(parsed->project)) {
        std::cerr << "tessaril-cli: " << *problem << '\n';
        return kInputError;
    }
    Catalogue catalogue;
    if (parsed->language) {
        if (const auto applied = apply_language_file(catalogue, *parsed->language); !applied) {
            std::cerr << "tessaril-cli: " << applied.error() << '\n';
            return kInputError;
        }
    }
    const report::ReportStamp stamp{folder_configuration_name(parsed->project), local_time_now(),
                                    std::string(kSoftwareVersion)};
    const auto model = report::build_report_model(parsed->project, stamp, catalogue);
    if (!model) {
        std::cerr << "tessaril-cli: " << model.error() << '\n';
        return kInputError;
    }
    const auto document = report::report_document(*model, catalogue);
    if (parsed->format == Format::Html && parsed->out == kStandardOutput)
        return write_standard_output(report::report_html(document)) ? kSuccess : kInputError;
    const auto written = parsed->format == Format::Pdf ? write_pdf(document, parsed->out)
                                                       : write_file_safely(parsed->out, report::report_html(document));
    if (!written) {
        std::cerr << "tessaril-cli: " << written.error() << '\n';
        return kInputError;
    }
    return kSuccess;
}

} // namespace tessaril::cli
