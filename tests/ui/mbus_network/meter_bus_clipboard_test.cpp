// The network editor's tree menu and keys: copy and paste of variables and
// nodes, the New Node ID dialog on paste, and deleting with its questions.

#include "meter_bus_fixture.h"

#include "../shell/shell_fixture.h"

#include <QAction>

namespace tessaril::test {
namespace {

using MeterBusClipboard = MeterBusFixture;

// "Heat" at primary 5 holds "Energy" with storage number 3 and "Flow" of type 12; "Water" at
// secondary 12345678 holds "Volume" of type 2. The storage number makes a copied variable differ
// from a default one, so the equality checks compare more than descriptions.
std::vector<TNodo> two_meters()
{
    TVariabile energy = value("Energy");
    energy.Storage_Number = 3;
    return {meter("Heat", 0, 5, {energy, value("Flow", 12)}),
            meter("Water", kSecondaryAddressing, 12345678, {value("Volume", 2)})};
}

TEST_F(MeterBusClipboard, CtrlCAndCtrlVCopyAVariableIntoAnotherNode)
{
    write_network_file(two_meters());
    open();
    // Paste stays disabled until something is copied; the Ctrl+C below enables it.
    EXPECT_FALSE(editor().PasteVariable1->isEnabled());
    select_variable(0, 0);
    QTest::keyClick(editor().TW, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(editor().PasteVariable1->isEnabled());
    select_variable(1, 0);  // a selected variable selects its node
    QTest::keyClick(editor().TW, Qt::Key_V, Qt::ControlModifier);

    // The pasted variable is appended after the node's own "Volume" and equals the source variable
    // field by field.
    ASSERT_EQ(editor().nodes()[1].Var_List.size(), 2u);
    EXPECT_EQ(editor().nodes()[1].Var_List[1], editor().nodes()[0].Var_List[0]);
    EXPECT_EQ(variable_item(1, 1)->text(0), "VAR - Energy");
    EXPECT_TRUE(editor().Is_Change());
}

// The menu items that need a selection or a copy say what is missing.
struct MissingCase {
    const char* name;
    Selection selection;
    // A pointer to one of the editor's QAction members, so one table can trigger CopyVariable1 or
    // CopyNode1 through editor().*item.
    QAction* TFMeter_Bus::*item;
    // A catalogue message number; text() turns it into the text of the current language.
    int message;
};

void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }

class MenuWithoutWhatItNeeds : public MeterBusFixture,
                               public testing::WithParamInterface<MissingCase> {};

TEST_P(MenuWithoutWhatItNeeds, SaysWhatIsMissingAndChangesNothing)
{
    write_network_file(two_meters());
    open();
    const MissingCase& c = GetParam();
    select(c.selection);
    // The error is scripted before the trigger, and verify() checks that it was shown.
    prompter_.expect_error(text(c.message));
    (editor().*c.item)->trigger();
    prompter_.verify();
    EXPECT_EQ(editor().nodes(), two_meters());
    // A refused copy sets neither clipboard flag, so nothing is left for a later paste.
    EXPECT_FALSE(clipboard_.Copy_Var || clipboard_.Copy_Node);
}

// {} selects nothing and {0} selects node 0 alone, since a Selection's variable stays -1 unless
// given.
INSTANTIATE_TEST_SUITE_P(Table, MenuWithoutWhatItNeeds, testing::Values(
    MissingCase{"CopyVariableWithNothingSelected", {}, &TFMeter_Bus::CopyVariable1, 345},
    MissingCase{"CopyVariableWithANodeSelected", {0}, &TFMeter_Bus::CopyVariable1, 344},
    MissingCase{"CopyNodeWithNothingSelected", {}, &TFMeter_Bus::CopyNode1, 346}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeterBusClipboard, PasteVariableNeedsANode)
{
    write_network_file(two_meters());
    open();
    // "Flow" is copied and then the root item is clicked, which is neither a node nor a variable,
    // so the paste has no node to go into.
    select_variable(0, 1);
    editor().CopyVariable1->trigger();
    click_item(editor().TW->topLevelItem(0));
    prompter_.expect_error(text(349));
    editor().PasteVariable1->trigger();
    prompter_.verify();
    EXPECT_EQ(editor().nodes(), two_meters());
}

// Pastes the copied node: New Node ID opens preset with the copy's addressing,
// `act` answers it.
void paste_node(TFMeter_Bus& editor, TFNewIDNode& dialog, const std::function<void()>& act)
{
    // WhenShown is set up before the trigger because New Node ID is shown during it; ran() and the
    // hidden dialog prove that `act` both saw it and answered it.
    WhenShown shown(&dialog, act);
    editor.PasteNode1->trigger();
    EXPECT_TRUE(shown.ran());
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(MeterBusClipboard, ANodeCopiedInOneConfigurationIsPastedIntoAnother)
{
    write_network_file(two_meters());
    open();
    select_node(0);
    QTest::keyClick(editor().TW, Qt::Key_C, Qt::ControlModifier);
    // Nothing was changed, so Cancel closes without a question.
    click(editor().Btn_Cancel);
    ASSERT_FALSE(editor().isVisible());

    // The clipboard belongs to the fixture, not to the editor, so the copied node outlives the
    // switch to "Office", and the editor opened on the new folder can still paste it.
    switch_to("Office");
    write_network_file({meter("Gas", 0, 5)});
    open();
    EXPECT_TRUE(editor().PasteNode1->isEnabled());
    QString preset;
    paste_node(editor(), new_id(), [&] {
        preset = new_id().E_New_Node_ID_Pri->text();
        type(new_id().E_New_Node_ID_Pri, "6");
        click(new_id().Btn_OK);
    });
    // The dialog is preset with the copied node's 5, which "Gas" also holds in this configuration,
    // so 6 is typed instead.
    EXPECT_EQ(preset, "5");
    click(editor().Btn_OK);

    const auto saved = saved_nodes();
    ASSERT_EQ(saved.size(), 2u);
    // The saved copy must equal the original "Heat" with only its primary address changed,
    // including both variables and Energy's storage number.
    TNodo expected = two_meters()[0];
    expected.Node_ID_Primary = 6;
    EXPECT_EQ(saved[1], expected) << "every field and every variable of the copy";
}

TEST_F(MeterBusClipboard, PastedNodesAddressMustBeFreeAmongNodesOfItsKind)
{
    write_network_file({meter("Water", kSecondaryAddressing, 12345678, {value("Volume", 2)}),
                        meter("Gas", kSecondaryAddressing, 78)});
    open();
    select_node(0);
    editor().CopyNode1->trigger();
    bool stayed_open = false;
    // The first OK keeps the preset secondary 12345678, which the copied "Water" still holds, so
    // one error is expected and the dialog stays open for the retry.
    prompter_.expect_error(text(338));
    paste_node(editor(), new_id(), [&] {
        EXPECT_TRUE(new_id().RB_ID_Secondary->isChecked());
        click(new_id().Btn_OK);
        // Read right after the refused OK, before the retry closes the dialog.
        stayed_open = new_id().isVisible();
        // Primary 78 is free: the other node's 78 is a secondary address.
        click(new_id().RB_ID_Primary);
        type(new_id().E_New_Node_ID_Pri, "78");
        click(new_id().Btn_OK);
    });
    prompter_.verify();
    EXPECT_TRUE(stayed_open);
    // The paste is appended third and switched to primary 78, while the secondary 12345678 copied
    // from "Water" stays in its unused field.
    ASSERT_EQ(editor().nodes().size(), 3u);
    EXPECT_EQ(editor().nodes()[2].Node_ID_Type, 0);
    EXPECT_EQ(editor().nodes()[2].Node_ID_Primary, 78);
    EXPECT_EQ(editor().nodes()[2].Node_ID_Secondary, 12345678);
    // The node label shows only the active address, here the primary 78.
    EXPECT_EQ(node_item(2)->text(0), "ID 78 - Water");
    EXPECT_EQ(variable_item(2, 0)->text(0), "VAR - Volume");
}

TEST_F(MeterBusClipboard, CancelledPasteAddsNothing)
{
    write_network_file(two_meters());
    open();
    select_node(1);
    editor().CopyNode1->trigger();
    // Cancel on New Node ID adds nothing and leaves the change flag clear.
    paste_node(editor(), new_id(), [&] { click(new_id().Btn_Cancel); });
    EXPECT_EQ(editor().nodes(), two_meters());
    EXPECT_FALSE(editor().Is_Change());
}

// A node left after a delete: its description, then its variables' descriptions.
using NodeLeft = std::vector<std::string>;

// `question` is the message number of the confirmation, `answer` the reply given, and `left` the
// nodes and variables expected afterwards, both in the list and in the tree.
struct DeleteCase {
    const char* name;
    Selection selection;
    int question;
    Prompter::Answer answer;
    std::vector<NodeLeft> left;
};

void PrintTo(const DeleteCase& c, std::ostream* out) { *out << c.name; }

class DeleteItems : public MeterBusFixture, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteItems, AsksFirstAndRemovesTheSelectionFromTheListAndTheTree)
{
    const DeleteCase& c = GetParam();
    write_network_file(two_meters());
    open();
    // An empty Selection selects nothing, and Delete then asks about the whole network.
    select(c.selection);
    prompter_.expect_confirm(text(c.question), c.answer);
    QTest::keyClick(editor().TW, Qt::Key_Delete);
    prompter_.verify();

    // Which node and which variable went, in the list and in the tree alike.
    std::vector<NodeLeft> listed;
    for (const TNodo& node : editor().nodes()) {
        NodeLeft left{node.Description};
        for (const TVariabile& variable : node.Var_List)
            left.push_back(variable.Description);
        listed.push_back(left);
    }
    EXPECT_EQ(listed, c.left);
    std::vector<NodeLeft> shown;
    // Node labels read "ID <address> - <description>", so the text after " - " is the description;
    // variable labels begin with the six characters "VAR - ", which mid(6) drops.
    for (int n = 0; n < editor().TW->topLevelItem(0)->childCount(); ++n) {
        editor().TW->expandItem(node_item(n));
        const QString label = node_item(n)->text(0);
        NodeLeft left{label.mid(label.indexOf(" - ") + 3).toStdString()};
        for (int v = 0; v < node_item(n)->childCount(); ++v)
            left.push_back(node_item(n)->child(v)->text(0).mid(6).toStdString());
        shown.push_back(left);
    }
    EXPECT_EQ(shown, c.left);
    // The change flag follows the answer: Yes deletes and marks the network changed, while No
    // leaves it as opened.
    EXPECT_EQ(editor().Is_Change(), c.answer == Prompter::Answer::Yes);
}

// "OnlyVariableOfTheLastNode" shows that removing a node's last variable keeps the node, now with
// no variables.
INSTANTIATE_TEST_SUITE_P(Table, DeleteItems, testing::Values(
    DeleteCase{"EveryNode", {}, 341, Prompter::Answer::Yes, {}},
    DeleteCase{"EveryNodeAnsweredNo", {}, 341, Prompter::Answer::No,
               {{"Heat", "Energy", "Flow"}, {"Water", "Volume"}}},
    DeleteCase{"FirstNode", {0}, 342, Prompter::Answer::Yes, {{"Water", "Volume"}}},
    DeleteCase{"LastNode", {1}, 342, Prompter::Answer::Yes, {{"Heat", "Energy", "Flow"}}},
    DeleteCase{"FirstVariable", {0, 0}, 343, Prompter::Answer::Yes, {{"Heat", "Flow"}, {"Water", "Volume"}}},
    DeleteCase{"LastVariable", {0, 1}, 343, Prompter::Answer::Yes, {{"Heat", "Energy"}, {"Water", "Volume"}}},
    DeleteCase{"OnlyVariableOfTheLastNode", {1, 0}, 343, Prompter::Answer::Yes,
               {{"Heat", "Energy", "Flow"}, {"Water"}}},
    DeleteCase{"OneVariableAnsweredNo", {0, 1}, 343, Prompter::Answer::No,
               {{"Heat", "Energy", "Flow"}, {"Water", "Volume"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeterBusClipboard, AfterDeletingTheSelectionFollowsTheTree)
{
    write_network_file(two_meters());
    open();
    select_variable(0, 0);
    prompter_.expect_confirm(text(343), Prompter::Answer::Yes);
    editor().DeleteItems1->trigger();
    // Whatever the tree selects now, the pages and indexes describe it.
    const TreePlace place = editor().selection();
    EXPECT_EQ(editor().selection().node, place.node);
    EXPECT_EQ(editor().selection().variable, place.variable);
    // A variable must still be selected after the delete, and the variable page must show that
    // variable's description, so the page and the indexes agree.
    ASSERT_GE(editor().selection().variable, 0);
    EXPECT_EQ(editor().TS_Variables->E_New_Var_Desc->text(),
              qt_text(editor().nodes()[editor().selection().node].Var_List[editor().selection().variable].Description));
}

} // namespace
} // namespace tessaril::test
