/*
 * Builds the report model from the configuration folder. The compiler's configuration reader runs
 * first, then the communication settings reader, and the first of them that fails ends the build
 * with its error. Meters keep the reader's order, and the same nodes feed the EDE object
 * derivation, so the meter indices in object sources index model.meters directly. The
 * configuration check runs last; its findings become part of the model and never stop the build.
 */
#include "core/report/report_model.h"

#include "core/comm_settings/pargen_file.h"
#include "core/compiler/configuration_input.h"
#include "core/compiler/settings_block.h"

namespace tessaril::report {
namespace {

// The settings as Set Communication shows them: its defaults when there is no file.
std::expected<ConverterReport, std::string> read_converter(const std::filesystem::path& project)
{
    // The outer result fails when the file cannot be read, and that error is passed on. An empty
    // inner value means there is no file, and the settings keep their default-constructed values.
    const auto values = read_pargen_values(project / compiler::kParGenFile);
    if (!values)
        return std::unexpected(values.error());
    ConverterReport converter;
    converter.settings_file = values->has_value();
    if (converter.settings_file)
        apply_pargen_values(**values, converter.settings);
    return converter;
}

} // namespace

std::expected<ReportModel, std::string> build_report_model(const std::filesystem::path& project, ReportStamp stamp,
                                                           const Catalogue& catalogue)
{
    auto input = compiler::read_configuration(project);
    if (!input)
        return std::unexpected(input.error());
    auto converter = read_converter(project);
    if (!converter)
        return std::unexpected(converter.error());
    // The block is scratch: only the bbmd flag of fill_settings_block's result is kept, as whether
    // the broadcast table goes into the converter.
    compiler::SettingsBlock block{};
    converter->broadcast_in_use =
        compiler::fill_settings_block(block, input->settings, compiler::SettingsTarget::Bank3).bbmd;
    converter->broadcast_rows = std::move(input->broadcast_entries);

    ReportModel model{std::move(stamp), std::move(*converter), {}, {}, {}};
    // The plain copies are taken before each node is moved into the model, so the EDE derivation
    // sees the nodes in the same order as model.meters.
    std::vector<TNodo> nodes;
    for (auto& used : input->nodes) {
        nodes.push_back(used.node);
        model.meters.push_back({std::move(used.node), used.wireless});
    }
    model.objects = sourced_ede_objects(ede_settings(input->settings), nodes);
    model.findings = check_configuration(project, catalogue);
    return model;
}

} // namespace tessaril::report
