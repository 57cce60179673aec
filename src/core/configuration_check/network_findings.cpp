/*
 * Turns the network's check results into findings on M_Bus.xml. The editor's refusals come first
 * as errors, then the published-name problems, each with a place naming its node and variable.
 * published_name_text builds each problem's message from catalogue texts and quoted name forms.
 */
#include "core/common/in_quotes.h"
#include "core/common/published_text.h"
#include "core/configuration_check/check_messages.h"
#include "core/configuration_check/configuration_check.h"
#include "core/ede/published_names.h"
#include "core/mbus_network/network_check.h"
#include "core/shell/project_folders.h"

namespace tessaril {
namespace {

FindingSeverity severity_of(NameProblem problem)
{
    // Only a name outside Latin-1 is a warning; the other problems are errors.
    return problem == NameProblem::OutsideLatin1 ? FindingSeverity::Warning : FindingSeverity::Error;
}

} // namespace

std::string published_name_text(std::span<const TNodo> nodes, const PublishedNameFinding& finding,
                                const Catalogue& catalogue)
{
    // Every case except Duplicate returns here, and Duplicate falls through to the shared text
    // after the switch.
    switch (finding.problem) {
    case NameProblem::FieldBreaking:
        return catalogue.text(kMsgFieldBreakingCharacter) + character_name(finding.character);
    case NameProblem::ZeroByte:
        // The text runs: zero-byte text, character name, device-cut text, quoted device form,
        // EDE-form text, quoted EDE form.
        return catalogue.text(kMsgNameZeroByte) + character_name(finding.character)
               + catalogue.text(kMsgNameDeviceCut) + in_quotes(finding.forms.device) + catalogue.text(kMsgNameEdeForm)
               + in_quotes(finding.forms.ede);
    case NameProblem::OutsideLatin1:
        return catalogue.text(kMsgNameOutsideLatin1) + in_quotes(finding.forms.device)
               + catalogue.text(kMsgNameEdeForm) + in_quotes(finding.forms.ede);
    case NameProblem::Duplicate:
        break;
    }
    // With no first holder the name is taken by the device itself, so the holder is named as "the
    // device".
    const std::string holder = finding.first
                                   ? network_place_text(nodes, finding.first->node, finding.first->variable)
                                   : "the device";
    return catalogue.text(kMsgNameTaken) + in_quotes(visible_text(finding.first_name)) + " (" + holder + ")";
}

std::vector<CheckFinding> network_findings(std::span<const TNodo> nodes, const EdeSettings& settings,
                                           const Catalogue& catalogue)
{
    const std::string file(kMBusFile);
    std::vector<CheckFinding> findings;
    // Refusals are pushed before the published-name findings, so they lead the list.
    for (const auto& failure : network_failures(nodes))
        findings.push_back({file, network_place_text(nodes, failure.node, failure.variable),
                            catalogue.text(failure.message), FindingSeverity::Error});
    for (const auto& finding : published_name_findings(nodes, settings))
        findings.push_back({file, network_place_text(nodes, finding.place.node, finding.place.variable),
                            published_name_text(nodes, finding, catalogue), severity_of(finding.problem)});
    return findings;
}

} // namespace tessaril
