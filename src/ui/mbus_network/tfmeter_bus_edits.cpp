// The network editor's node and variable buttons, which add or modify one record
// through the tree, and the published-name rules they and OK apply.

#include "ui/mbus_network/tfmeter_bus.h"

#include "core/common/published_text.h"
#include "core/compiler/configuration_input.h"
#include "core/configuration_check/configuration_check.h"
#include "core/ede/published_names.h"
#include "core/mbus_network/editor_messages.h"
#include "core/mbus_network/node_rules.h"
#include "core/mbus_network/variable_rules.h"
#include "core/shell/project_folders.h"
#include "io/common/qt_text.h"
#include "ui/common/prompter.h"
#include "ui/mbus_network/meter_bus_node_page.h"
#include "ui/mbus_network/meter_bus_variable_page.h"

#include <QCheckBox>

namespace tessaril {
namespace {

// The export's settings of the active configuration: its name limit decides the
// published names. A ParGen.xml that cannot be read gives the defaults.
EdeSettings settings_of(const ProjectFiles& files)
{
    const auto settings = compiler::read_settings_file(files.File_ParGen);
    return settings ? ede_settings(*settings) : EdeSettings{};
}

} // namespace

// The checks run in order. A character that breaks an EDE field refuses any description. For an
// unpublished description that is the only check. For a published one, a zero-byte character also
// refuses, and a name whose published forms differ goes to a Yes/No question whose default is No.
bool TFMeter_Bus::description_taken(const std::string& description, int field, bool published)
{
    if (const auto character = field_breaking_character(description)) {
        // The message names the field by its catalogue caption, trimmed, and the offending
        // character by its name.
        prompter_.error(text(kMsgFieldHolds) + "\"" + text(field).trimmed() + "\"" + text(kMsgBreaksEdeColumns)
                        + qt_text(character_name(*character)));
        return false;
    }
    if (!published)
        return true;
    // Told as check tells it, for a name of no place in the network yet.
    PublishedNameFinding finding{};
    // The finding carries no place, and the empty network passed to published_name_text matches
    // that. The problem starts as ZeroByte and is switched to OutsideLatin1 only for the second
    // case.
    finding.name = description;
    finding.problem = NameProblem::ZeroByte;
    if (const auto zero = zero_byte_character(description)) {
        finding.character = *zero;
        // When differing_published_forms gives nothing for a zero-byte name, empty forms are
        // reported with it.
        finding.forms = differing_published_forms(description).value_or(PublishedForms{});
        prompter_.error(qt_text(published_name_text({}, finding, catalogue_)));
        return false;
    }
    const auto forms = differing_published_forms(description);
    if (!forms)
        return true;
    finding.problem = NameProblem::OutsideLatin1;
    finding.forms = *forms;
    return prompter_.warning_yes_no(qt_text(published_name_text({}, finding, catalogue_)) + text(kMsgKeepThisName),
                                    Prompter::Answer::No);
}

// Collects the findings for the whole list under the configuration's EDE settings, one line each,
// prefixed with the place of its node or variable. Field-breaking and zero-byte findings are
// reported together in one error and stop the save. Every other finding goes into a single Yes/No
// question whose default is No.
bool TFMeter_Bus::published_names_taken()
{
    const auto& network = nodes();
    QStringList refused;
    QStringList doubtful;
    for (const auto& finding : published_name_findings(network, settings_of(files_))) {
        const QString line = qt_text(network_place_text(network, finding.place.node, finding.place.variable) + ": "
                                     + published_name_text(network, finding, catalogue_));
        // What would break the EDE file or the device's name is refused; the rest is asked.
        const bool breaks = finding.problem == NameProblem::FieldBreaking || finding.problem == NameProblem::ZeroByte;
        (breaks ? refused : doubtful) << line;
    }
    if (!refused.isEmpty()) {
        prompter_.error(refused.join('\n') + "\n\n" + text(kMsgCorrectBeforeSaving));
        return false;
    }
    // With no doubtful lines this returns true without asking.
    return doubtful.isEmpty()
           || prompter_.warning_yes_no(doubtful.join('\n') + "\n\n" + text(kMsgSaveNetworkAnyway),
                                       Prompter::Answer::No);
}

// The checks run in order: Controllo_Dati_New_Nodo gets the page, the list and where the selection
// stands; then the address texts are parsed; then the description is checked. A selected node with
// no variable selected is modified in place. Any other selection appends a new node built from
// TNodo{}.
void TFMeter_Bus::btn_Add_NodeClick()
{
    const TreePlace selected = selection();
    const NodePageInput page = TS_Nodes->input();
    if (const auto refused = Controllo_Dati_New_Nodo(page, nodes(), {selected.node, selected.variable >= 0})) {
        prompter_.error(text(*refused));
        return;
    }
    const auto addresses = read_node_addresses(page.primary_text, page.secondary_text);
    if (!addresses) {
        prompter_.error(qt_text(addresses.error()));
        return;
    }
    // The description is held to the published-name rules only when the node state or the ident
    // number box is checked.
    const bool published = TS_Nodes->CB_Node_State->isChecked() || TS_Nodes->CB_Ident_Num->isChecked();
    if (!description_taken(TS_Nodes->description(), kMsgNodeDescription, published))
        return;
    if (selected.node >= 0 && selected.variable < 0) {
        const auto index = static_cast<std::size_t>(selected.node);
        tree_->modify_node(index, TS_Nodes->node_from_page(nodes()[index], *addresses));
        // The variable page is laid out again for the node's list type, which the edit may have
        // changed.
        TS_Variables->Sposta_Oggetti_Var(nodes()[index].Var_List_Type);
    } else {
        tree_->append_node(TS_Nodes->node_from_page(TNodo{}, *addresses));
    }
    changed();
}

// Does nothing unless a node is selected. A selected variable is modified; otherwise a variable is
// appended to the node. The shown record is also passed to Controllo_Dati_New_Var, so fields the
// page leaves unset keep its values.
void TFMeter_Bus::btn_Add_VarClick()
{
    const TreePlace selected = selection();
    if (selected.node < 0)
        return;
    const auto node = static_cast<std::size_t>(selected.node);
    const bool modify = selected.variable >= 0;
    const auto index = static_cast<std::size_t>(selected.variable);
    const TVariabile shown = modify ? nodes()[node].Var_List[index] : TVariabile{};
    auto variable = Controllo_Dati_New_Var(TS_Variables->input(shown), shown);
    if (!variable) {
        prompter_.error(text(variable.error()));
        return;
    }
    // A variable's description is always checked with the published-name rules.
    if (!description_taken(variable->Description, kMsgVariableDescription, true))
        return;
    if (modify)
        tree_->modify_variable(node, index, std::move(*variable));
    else
        tree_->append_variable(node, std::move(*variable));
    changed();
}

} // namespace tessaril
