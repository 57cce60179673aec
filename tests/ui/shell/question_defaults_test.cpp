// Enter on a question never destroys or duplicates: every question box the
// windows show, brought up as a user meets it, names as its default button the
// answer that loses nothing. One row per box, with its default.

#include "configurator_scenes.h"

#include "core/mbus_network/bdt_file.h"
#include "ui/comm_settings/tfpargen.h"
#include "ui/mbus_network/meter_bus_node_page.h"
#include "ui/mbus_network/tfbacnet_bdt.h"
#include "ui/mbus_network/tfmeter_bus.h"
#include "ui/scan/tfscandecode.h"
#include "ui/shell/clickable_label.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include <ostream>

namespace tessaril::test {
namespace {

using testing::_;
using Answer = Prompter::Answer;

// A question: what lies in the configuration first, then what brings the box up,
// scripting it with its default as the answer, and that default.
struct Question {
    const char* name;
    // Runs on the plant folder before the window starts, so whatever it writes is already there
    // when the window reads the configuration.
    std::function<void(const fs::path& plant)> prepare;
    // Receives the answer to script and must register each expectation on the prompter before the
    // click or call that brings the box up, as every scenario below does.
    std::function<void(TFTessarileFirmWare&, ScriptedPrompter&, Answer)> ask;
    // Serves twice: as the answer the box is scripted to get, and as the default button the test
    // requires that box to name.
    Answer safe;
};

// Lets gtest print a failing parameter by its name instead of by the bytes of the struct.
void PrintTo(const Question& q, std::ostream* out) { *out << q.name; }

void copy_example_network(const fs::path& plant)
{
    // overwrite_existing replaces a file already in the plant folder; without it, copy_file would
    // throw when the target exists.
    fs::copy_file(fs::path(TESSARIL_SOURCE_DIR) / "examples" / "building" / "M_Bus.xml", plant / "M_Bus.xml",
                  fs::copy_options::overwrite_existing);
}

void two_broadcast_rules(const fs::path& plant)
{
    // Two rules, so the table always has a second row: the delete and paste scenarios act on row
    // 1, and the paste copies row 0 onto it.
    const BdtRow rows[] = {{"Y", "10.0.4.1", "255.255.0.0", "47808", "Office"},
                           {"Y", "10.0.5.1", "255.255.0.0", "47808", "Plant room"}};
    // ASSERT_TRUE inside a void helper returns only from the helper, but the fatal failure still
    // fails the test.
    ASSERT_TRUE(save_bdt_file(plant / "BACnet_BDT.xml", rows));
}

// Asks the editor to delete what `select` picks in its tree.
void delete_in_editor(TFTessarileFirmWare& w, ScriptedPrompter& p, Answer answer,
                      const std::function<QTreeWidgetItem*(QTreeWidget&)>& select)
{
    TFMeter_Bus& editor = *w.FMeter_Bus;
    editor.show();
    // `select` chooses the depth: the first top-level item for deleting all nodes, its first child
    // for one node, and that child's first child for one variable.
    editor.TW->setCurrentItem(select(*editor.TW));
    // The confirmation is expected before the click, so the scripted answer is ready when Delete
    // asks.
    p.expect_confirm(_, answer);
    editor.btn_Delete_ItemClick();
    editor.hide();
}

// Each entry becomes one test case, named after its name field, so the order of the entries does
// not matter.
const Question kQuestions[] = {
    // The main window and Set Communication.
    {"scan_when_the_network_exists", copy_example_network,
     [](TFTessarileFirmWare& w, ScriptedPrompter& p, Answer a) {
         // The copied network already exists, so starting a scan warns before it does anything.
         p.expect_warning(_, a);
         w.Btn_ScanDecode->click();
     },
     Answer::No},
    {"communication_file_unreadable", [](const fs::path& plant) { write(plant / "ParGen.xml", "<ParGen><BACnet_Type>"); },
     [](TFTessarileFirmWare& w, ScriptedPrompter& p, Answer a) {
         p.expect_warning(_, a);
         show_until_done(*w.FParGen, p);
     },
     Answer::No},
    {"communication_exit_without_saving", [](const fs::path& plant) { write_type(plant, kBACnetIp); },
     [](TFTessarileFirmWare& w, ScriptedPrompter& p, Answer a) {
         w.FParGen->show();
         // An edited port gives the dialog an unsaved change, which is what makes Cancel ask a
         // question.
         w.FParGen->E_PORT->setText("47809");
         p.expect_confirm(_, a);
         w.FParGen->Btn_Cancel->click();
         w.FParGen->hide();
     },
     Answer::No},
    // Changing the language loses nothing either way: Enter takes the language clicked.
    {"options_change_language", [](const fs::path&) {},
     [](TFTessarileFirmWare& w, ScriptedPrompter& p, Answer a) {
         TFSoftOptions& options = *w.FSoftOptions;
         options.show();
         p.expect_confirm(_, a);
         // The window starts in English, so clicking the visible "Italiano" label changes the
         // language and raises the question.
         for (ClickableLabel* label : options.L_L)
             if (label->isVisibleTo(&options) && label->text() == "Italiano")
                 QTest::mouseClick(label, Qt::LeftButton);
         options.hide();
     },
     Answer::Yes},
    // Open Configuration's recovery: taking the other images of the folder too
    // writes only a new configuration.
    {"recovery_take_the_whole_folder", make_example_images,
     [](TFTessarileFirmWare& w, ScriptedPrompter& p, Answer a) {
         TFOpenConf& open = *w.FOpenConf;
         open.show();
         open.E_Recover_Name->setText("Recovered");
         // The expectations follow the order of the boxes: the file chosen, then the whole-folder
         // question, then the recovery notes.
         p.expect_open_file(_, to_qstring(example_images(w) / "bank1.bin"));
         p.expect_confirm(_, a);
         p.expect_information(_);
         open.Btn_Recover->click();
         open.hide();
     },
     Answer::Yes},
    // The network editor.
    {"editor_delete_all_nodes", copy_example_network,
     [](TFTessarileFirmWare& w, ScriptedPrompter& p, Answer a) {
         delete_in_editor(w, p, a, [](QTreeWidget& tree) { return tree.topLevelItem(0); });
     },
     Answer::No},
    {"editor_delete_a_node", copy_example_network,
     [](TFTessarileFirmWare& w, ScriptedPrompter& p, Answer a) {
         delete_in_editor(w, p, a, [](QTreeWidget& tree) { return tree.topLevelItem(0)->child(0); });
     },
     Answer::No},
    {"editor_delete_a_variable", copy_example_network,
     [](TFTessarileFirmWare& w, ScriptedPrompter& p, Answer a) {
         delete_in_editor(w, p, a, [](QTreeWidget& tree) { return tree.topLevelItem(0)->child(0)->child(0); });
     },
     Answer::No},
    {"editor_network_unreadable", [](const fs::path& plant) { write(plant / "M_Bus.xml", "<M_Bus><Nodo>"); },
     [](TFTessarileFirmWare& w, ScriptedPrompter& p, Answer a) {
         p.expect_warning(_, a);
         show_until_done(*w.FMeter_Bus, p);
     },
     Answer::No},
    {"editor_exit_without_saving", copy_example_network,
     [](TFTessarileFirmWare& w, ScriptedPrompter& p, Answer a) {
         TFMeter_Bus& editor = *w.FMeter_Bus;
         editor.show();
         // A node added through the page is a change to lose.
         editor.TS_Nodes->E_New_Node_Desc->setText("Added");
         // The primary-ID radio button is clicked before the primary ID is typed and the node is
         // added.
         editor.TS_Nodes->RB_ID_Primary->click();
         editor.TS_Nodes->E_New_Node_ID_Pri->setText("77");
         editor.TS_Nodes->btn_Add_Node->click();
         p.expect_confirm(_, a);
         editor.Btn_Cancel->click();
         editor.hide();
     },
     Answer::No},
    {"editor_import_over_the_network", copy_example_network,
     [](TFTessarileFirmWare& w, ScriptedPrompter& p, Answer a) {
         TFMeter_Bus& editor = *w.FMeter_Bus;
         editor.show();
         // Importing the same example network over the one already loaded brings up the replace
         // question.
         p.expect_open_file(_, to_qstring(fs::path(TESSARIL_SOURCE_DIR) / "examples" / "building" / "M_Bus.xml"));
         p.expect_confirm(_, a);
         editor.Btn_ImportNet_Click();
         editor.hide();
     },
     Answer::No},
    // The broadcast table.
    {"broadcast_delete_row", two_broadcast_rules,
     [](TFTessarileFirmWare& w, ScriptedPrompter& p, Answer a) {
         TFBACnet_BDT& table = *w.FBACnet_BDT;
         table.show();
         // Row 1 is the second rule, and it is the one Delete acts on.
         table.ACG->setCurrentCell(1, 1);
         p.expect_confirm(_, a);
         table.Btn_DelRow->click();
         table.hide();
     },
     Answer::No},
    {"broadcast_paste_over_a_rule", two_broadcast_rules,
     [](TFTessarileFirmWare& w, ScriptedPrompter& p, Answer a) {
         TFBACnet_BDT& table = *w.FBACnet_BDT;
         table.show();
         table.ACG->setCurrentCell(0, 1); // the first rule
         table.Btn_CopyRow->click();
         table.ACG->setCurrentCell(1, 1); // onto the second
         p.expect_confirm(_, a);
         table.Btn_PasteRow->click();
         table.hide();
     },
     Answer::No},
    // The EDE file and the scan's save.
    {"ede_file_exists", [](const fs::path& plant) { write(plant / "Plant.csv", "old"); },
     [](TFTessarileFirmWare& w, ScriptedPrompter& p, Answer a) {
         // The save dialog returns Plant.csv, which prepare already wrote, so the save has to ask
         // whether to overwrite it.
         p.expect_save_typed_file(_, 0, Prompter::TypedFile{to_qstring(project(w) / "Plant.csv"), 0});
         p.expect_confirm_cancel(_, a);
         w.Btn_BACnet_EDE_File->click();
     },
     Answer::Cancel},
    {"scan_save_when_the_network_exists", copy_example_network,
     [](TFTessarileFirmWare& w, ScriptedPrompter& p, Answer a) {
         TFScanDecode& scan = *w.FScanDecode;
         // Pointing the scan's target at the copied network makes Select_SaveXML find an existing
         // file and ask about it.
         scan.FileName_MBus = project(w) / "M_Bus.xml";
         p.expect_confirm_cancel(_, a);
         scan.Select_SaveXML();
     },
     Answer::Cancel},
};

class QuestionDefault : public ConfiguratorScenes, public testing::WithParamInterface<Question> {};

TEST_P(QuestionDefault, IsTheAnswerThatLosesNothing)
{
    const Question& q = GetParam();
    // prepare runs before start_with so the window reads the prepared files when it starts.
    q.prepare(plant());
    auto window = start_with("English");
    window->show();
    q.ask(*window, prompter, q.safe);
    // verify fails the test if any expected box never came up.
    prompter.verify();
    // Checked before it is dereferenced: if no question was asked, the test stops here with that
    // message.
    ASSERT_TRUE(prompter.last_default().has_value()) << "no question was asked";
    EXPECT_EQ(*prompter.last_default(), q.safe);
}

// The generator reuses each Question's name, so a failing box is reported by name, for example
// Boxes/QuestionDefault.IsTheAnswerThatLosesNothing/ede_file_exists.
INSTANTIATE_TEST_SUITE_P(Boxes, QuestionDefault, testing::ValuesIn(kQuestions),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaril::test
