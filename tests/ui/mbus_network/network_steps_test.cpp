// Steps 3 and 5 of the main window: the network editor opens on the active
// configuration with the program's clipboards, and the EDE file is saved where
// and as the user chose.

#include "../shell/shell_fixture.h"

#include "core/mbus_network/network_writer.h"
#include "ui/mbus_network/tfbacnet_eng_unit.h"
#include "ui/mbus_network/meter_bus_node_page.h"
#include "ui/mbus_network/meter_bus_variable_page.h"
#include "ui/mbus_network/tfmeter_bus.h"
#include "ui/mbus_network/tfnewidnode.h"
#include "ui/shell/tfopenconf.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>

namespace tessaril::test {
namespace {

// Builds on ShellFixture with two helpers that run before start(): configuration writes a project
// folder holding a one-meter network file, and remember records in the settings which project the
// program opens.
class NetworkSteps : public ShellFixture {
protected:
    // Makes `name` the remembered configuration with a one-meter network.
    void configuration(const std::string& name, const std::string& meter_name)
    {
        // The project is made first, so the network file below is written into that project's
        // folder.
        make_project(name);
        TNodo node;
        node.Description = meter_name;
        // Primary ID 5 is what the tests see again, as "ID 5 - Boiler" in the editor's tree and as
        // "_P-5_Energy_0" in the EDE rows.
        node.Node_ID_Primary = 5;
        TVariabile energy;
        energy.Description = "Energy";
        // Unit 18 comes back as the value 18 in the EDE object rows checked below.
        energy.BACnet_EngUnit = 18;
        node.Var_List = {energy};
        // An ASSERT failing here only returns from this helper, and the test goes on to its next
        // step.
        ASSERT_TRUE(write_network(projects_dir() / name / "M_Bus.xml", std::vector{node}));
    }

    void remember(const std::string& name)
    {
        // Every setting except Name_Project keeps its default; written before start(), this makes
        // the window open the named project.
        ProgramSettings settings;
        settings.Name_Project = name;
        write_settings(settings);
    }
};

TEST_F(NetworkSteps, StepThreeEditsTheActiveConfigurationWithTheProgramsClipboards)
{
    configuration("Plant", "Boiler");
    configuration("Office", "Chiller");
    // Two configurations exist, so the second showing can prove that the editor follows the active
    // one and not the first one written.
    remember("Plant");
    auto window = start();
    // The same editor object serves both showings below, while the clipboard belongs to the main
    // window.
    TFMeter_Bus& editor = *window->FMeter_Bus;

    QString shown;
    // The checks run in this callback while the editor is shown, and Btn_Cancel ends that showing.
    WhenShown copy(&editor, [&] {
        // The root's first child is the first meter, labelled with its ID and its description.
        shown = editor.TW->topLevelItem(0)->child(0)->text(0);
        // A node has to be current for CopyNode1 to have something to copy.
        editor.TW->setCurrentItem(editor.TW->topLevelItem(0)->child(0));
        editor.CopyNode1->trigger();
        // Cancel saves nothing, yet the copied node must still be in the main window's
        // Network_Clipboard afterwards.
        editor.Btn_Cancel->click();
    });
    window->Btn_MBus->click();
    ASSERT_TRUE(copy.ran());
    EXPECT_EQ(shown, "ID 5 - Boiler");
    ASSERT_TRUE(window->Network_Clipboard.Copy_Node);
    EXPECT_EQ(window->Network_Clipboard.Copy_Node->Description, "Boiler");

    // The Office configuration is opened through the open-configuration dialog, picking its list
    // entry by exact name.
    WhenShown open_office(window->FOpenConf, [&] {
        QListWidget* list = window->FOpenConf->ListBox1;
        list->setCurrentItem(list->findItems("Office", Qt::MatchExactly).value(0));
        window->FOpenConf->Btn_OK->click();
    });
    window->Btn_Open->click();
    ASSERT_TRUE(open_office.ran());
    // The second showing must list Chiller, which shows that the editor loads the newly active
    // configuration.
    WhenShown other(&editor, [&] {
        shown = editor.TW->topLevelItem(0)->child(0)->text(0);
        editor.Btn_Cancel->click();
    });
    window->Btn_MBus->click();
    ASSERT_TRUE(other.ran());
    EXPECT_EQ(shown, "ID 5 - Chiller");
    // Paste is enabled only because Network_Clipboard still holds Boiler after the configuration
    // changed.
    EXPECT_TRUE(editor.PasteNode1->isEnabled()) << "the copy outlives the configuration";
}

TEST_F(NetworkSteps, TheThreeWindowsTakeTheLanguageAtStartAndOnAChange)
{
    auto window = start_in("Italiano");
    // The editor's controls are built when first needed, in the language of that moment.
    window->FMeter_Bus->ensure_built();
    // The lambda reads the texts again on each call, so the second comparison sees them after the
    // change of language.
    const auto titles = [&] {
        return QStringList{window->FMeter_Bus->windowTitle(), window->FMeter_Bus->TS_Variables->btn_Add_Var->text(),
                           window->FNewIDNode->windowTitle(), window->FBACnet_Eng_Unit->windowTitle()};
    };
    EXPECT_EQ(titles(), (QStringList{"Rete M-Bus", "AGGIUNGI VARIABILE", "ID del nuovo nodo",
                                     "Selezione dell'unit\u00e0 ingegneristica BACnet"}));

    // The language changes after the editor's controls were built, so already built controls must
    // be translated again too.
    change_language(*window, "English");
    EXPECT_EQ(titles(), (QStringList{"M-Bus Network", "ADD VARIABLE", "New Node ID",
                                     "Select the BACnet Engineering Unit"}));
}

// The file types of the EDE step's save dialog: the product's layout, the standard one.
constexpr int kProductType = 0;
// These indexes follow the order of the file types that the save dialog offers, as
// ACancelledSaveDialogWritesNothing checks.
constexpr int kStandardType = 1;

// One row of the save table, naming what the user types, what already exists and what the export
// must leave behind.
struct SaveCase {
    const char* name;
    QString chosen;        // the name typed into the save dialog
    const char* existing;  // a file already there under the written name, or nullptr
    // The reply to the overwrite question; the test requires it whenever existing is set.
    std::optional<Prompter::Answer> answer;
    const char* written;   // the file the export writes
    // True when the file must hold the new EDE content, false when it must still read "old".
    bool replaced;
};

// Makes gtest print a failing case by its name.
void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

class EdeStep : public NetworkSteps, public testing::WithParamInterface<SaveCase> {};

TEST_P(EdeStep, SavesUnderTheChosenNameAfterTheOverwriteQuestion)
{
    const SaveCase& c = GetParam();
    configuration("Plant", "Boiler");
    remember("Plant");
    const fs::path folder = projects_dir() / "Plant";
    if (c.existing) {
        ASSERT_TRUE(write_file_safely(folder / c.existing, "old"));
    }
    auto window = start();
    // The dialog offers the product layout, which is the type preselected when no choice has been
    // stored, and it returns the typed path with that type.
    prompter.expect_save_typed_file("BACnet EDE File", kProductType,
                                    Prompter::TypedFile{to_qstring(folder) + "/" + c.chosen, kProductType});
    // The question depends on the name after ".csv" is added, so typing "site" still asks about an
    // existing "site.csv".
    if (c.existing) {
        ASSERT_TRUE(c.answer);
        prompter.expect_confirm_cancel("The File already exists! Do you want to overwrite the file?",
                                       *c.answer);
    }
    window->Btn_BACnet_EDE_File->click();
    // Fails if any scripted dialog was not reached or came in a different order.
    prompter.verify();

    // For example "site" is read back as "site.csv", while "site.CSV" stays as typed.
    const auto written = read_whole_file(folder / c.written);
    ASSERT_TRUE(written) << written.error();
    if (c.replaced) {
        EXPECT_THAT(*written, testing::StartsWith("PROJECT_NAME; "));
        // The header line carries the project name, Plant.
        EXPECT_THAT(*written, testing::HasSubstr("-DA52310-Plant;;;;;;\r\n"));
        EXPECT_THAT(*written, testing::HasSubstr("\r\n_P-5_Energy_0;;Energy;0;0;Energy;18;\r\n"));
    } else {
        // Both No and Cancel leave the existing file untouched.
        EXPECT_EQ(*written, "old");
    }
    // The extension is never added twice, so there is no "site.csv.csv" or "site.CSV.csv".
    EXPECT_EQ(fs::exists(folder / (std::string(c.written) + ".csv")), false);
}

INSTANTIATE_TEST_SUITE_P(Table, EdeStep, testing::Values(
    SaveCase{"CsvAdded", "site", nullptr, std::nullopt, "site.csv", true},
    SaveCase{"UpperCaseCsvKept", "site.CSV", nullptr, std::nullopt, "site.CSV", true},
    SaveCase{"OverwriteNo", "site", "site.csv", Prompter::Answer::No, "site.csv", false},
    SaveCase{"OverwriteCancel", "site.csv", "site.csv", Prompter::Answer::Cancel, "site.csv", false},
    SaveCase{"OverwriteYes", "site", "site.csv", Prompter::Answer::Yes, "site.csv", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkSteps, ACancelledSaveDialogWritesNothing)
{
    configuration("Plant", "Boiler");
    remember("Plant");
    auto window = start();
    // Returning no file stands for a cancelled dialog.
    prompter.expect_save_typed_file("BACnet EDE File", kProductType, std::nullopt);
    window->Btn_BACnet_EDE_File->click();
    prompter.verify();
    // Each file type names the layout it writes.
    EXPECT_EQ(prompter.offered_file_types(),
              (QStringList{"CSV (MS-DOS), EDE layout 2 (*.csv)", "CSV, standard EDE layout 2.3 (*.csv)"}));
    // The folder still holds one entry only, so nothing was exported.
    EXPECT_EQ(std::distance(fs::directory_iterator(projects_dir() / "Plant"), fs::directory_iterator()), 1)
        << "M_Bus.xml only";
}

TEST_F(NetworkSteps, AFailedExportIsShownWithTheFileAndTheReason)
{
    configuration("Plant", "Boiler");
    remember("Plant");
    auto window = start();
    // The "missing" folder does not exist, so writing "site.csv" into it has to fail.
    const QString chosen = to_qstring(projects_dir() / "Plant" / "missing" / "site");
    prompter.expect_save_typed_file("BACnet EDE File", kProductType, Prompter::TypedFile{chosen, kProductType});
    // The error names the full path with ".csv" added and the system's reason.
    prompter.expect_error(testing::AllOf(testing::HasSubstr((chosen + ".csv").toStdString()),
                                         testing::HasSubstr("No such file or directory")));
    window->Btn_BACnet_EDE_File->click();
    prompter.verify();
}

// The layout is chosen as the file type of the save dialog; the one chosen last is
// offered next time, also after a restart, and a cancelled dialog changes nothing.
TEST_F(NetworkSteps, TheEdeLayoutChosenIsWrittenAndOfferedAgain)
{
    configuration("Plant", "Boiler");
    remember("Plant");
    const fs::path folder = projects_dir() / "Plant";
    // `offered` is the type the dialog must preselect and `type` is the one the user picks. The
    // result is the written file, or empty when it cannot be read.
    const auto save = [&](TFTessarileFirmWare& window, int offered, const char* name, int type) {
        prompter.expect_save_typed_file("BACnet EDE File", offered,
                                        Prompter::TypedFile{to_qstring(folder / name), type});
        window.Btn_BACnet_EDE_File->click();
        prompter.verify();
        return read_whole_file(folder / (std::string(name) + ".csv")).value_or("");
    };

    auto window = start();
    // The first save offers the product layout and picks the standard one.
    const auto standard = save(*window, kProductType, "standard", kStandardType);
    EXPECT_THAT(standard, testing::HasSubstr("\r\nVERSION_OF_LAYOUT;2.3;;;;;;;;;;;;;;;;\r\n"));
    // In layout 2.3 the row has more columns and unit 18 sits further to the right than in layout
    // 2.
    EXPECT_THAT(standard, testing::HasSubstr("\r\n_P-5_Energy_0;;Energy;0;0;Energy;;;;;;;;;18;;;\r\n"));
    // The next dialog must preselect the standard layout; cancelling it must not undo that choice.
    prompter.expect_save_typed_file("BACnet EDE File", kStandardType, std::nullopt);
    window->Btn_BACnet_EDE_File->click();
    prompter.verify();
    window->close();
    window.reset();
    // Closing the window stores the remembered layout in the settings file.
    EXPECT_TRUE(read_program_settings(settings_path()).EDE_Standard_Layout);

    window = start();
    // After the restart the standard layout is still offered, and picking the product layout
    // writes layout 2.
    const auto product = save(*window, kStandardType, "product", kProductType);
    EXPECT_THAT(product, testing::HasSubstr("\r\nVERSION_OF_LAYOUT;2;;;;;;\r\n"));
    EXPECT_THAT(product, testing::HasSubstr("\r\n_P-5_Energy_0;;Energy;0;0;Energy;18;\r\n"));
    window->close();
    // The product choice is what gets stored on the second close.
    EXPECT_FALSE(read_program_settings(settings_path()).EDE_Standard_Layout);
}

} // namespace
} // namespace tessaril::test
