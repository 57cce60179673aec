// New Configuration and Open Configuration, driven through the main window.

#include "shell_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <set>

namespace tessaril::test {
namespace {

// The names of every entry, files included, as a set, so that creation order does not matter when
// comparing before and after.
std::set<std::string> folders_in(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// The case name, the text typed into the dialog, and the start of the error it must raise.
struct RefusedName {
    const char* name;
    const char* typed;
    const char* message;
};

class NewRefuses : public ShellFixture, public testing::WithParamInterface<RefusedName> {};

TEST_P(NewRefuses, TheNameAndStaysOpenWithNothingCreated)
{
    make_project("Plant");
    auto window = start();
    window->show();
    const auto before = folders_in(projects_dir());
    bool open_after_ok = false;
    QString kept;
    WhenShown dialog(window->FNew_Project, [&] {
        QTest::keyClicks(window->FNew_Project->E_New_Proj, GetParam().typed);
        window->FNew_Project->Btn_OK->click();
        // Recorded after OK to prove the dialog stayed open and kept what was typed. Cancel then
        // closes it so the click below returns.
        open_after_ok = window->FNew_Project->isVisible();
        kept = window->FNew_Project->E_New_Proj->text();
        window->FNew_Project->Btn_Cancel->click();
    });

    // StartsWith is used because the message may go on after this text.
    prompter.expect_error(testing::StartsWith(GetParam().message));
    window->Btn_New->click();

    ASSERT_TRUE(dialog.ran());
    prompter.verify();
    EXPECT_TRUE(open_after_ok);
    EXPECT_EQ(kept, GetParam().typed);
    EXPECT_EQ(folders_in(projects_dir()), before);
    EXPECT_FALSE(window->state().has_configuration());
    EXPECT_EQ(window->L_Name_Conf->text(), "None Configuration Opened ");
}

// ExistingInAnotherCase shows the comparison with existing folders ignores letter case. The path
// cases show that a slash or ".." in the name is refused.
INSTANTIATE_TEST_SUITE_P(
    Names, NewRefuses,
    testing::Values(
        RefusedName{"Empty", "", "Error! Name Project is not valid"},
        RefusedName{"Existing", "Plant", "Error! Name project is not valid because directory already exists"},
        // Refused on every system, so that configurations move to case-blind file systems.
        RefusedName{"ExistingInAnotherCase", "PLANT", "Error! Name project is not valid because directory already exists"},
        RefusedName{"PathBelow", "Plant/Sub", "Error! Name project is not valid"},
        RefusedName{"PathAbove", "../Outside", "Error! Name project is not valid"},
        RefusedName{"Absolute", "/tmp/x", "Error! Name project is not valid"}),
    [](const auto& info) { return std::string(info.param.name); });

using NewConfiguration = ShellFixture;

TEST_F(NewConfiguration, EnterCreatesTheFolderAndMakesItActive)
{
    auto window = start();
    window->show();
    WhenShown dialog(window->FNew_Project, [&] {
        QTest::keyClicks(window->FNew_Project->E_New_Proj, "Heating 2");
        // Return accepts the dialog as OK does.
        QTest::keyClick(window->FNew_Project->E_New_Proj, Qt::Key_Return);
    });

    window->Btn_New->click();

    ASSERT_TRUE(dialog.ran());
    EXPECT_TRUE(fs::is_directory(projects_dir() / "Heating 2" / "bin"));
    // The new configuration holds only its bin folder; no settings file is written yet.
    EXPECT_EQ(folders_in(projects_dir() / "Heating 2"), std::set<std::string>{"bin"});
    EXPECT_EQ(window->state().Path_Project, projects_dir() / "Heating 2");
    EXPECT_EQ(window->state().files.File_ParGen, projects_dir() / "Heating 2" / "ParGen.xml");
    EXPECT_EQ(window->L_Name_Conf->text(), "Opened Configuration of the Converter : ");
    EXPECT_EQ(window->L_Name_Conf_L2->text(), "Heating 2");
    window->close();
    // Closing saves the new configuration as the active one.
    EXPECT_EQ(read_program_settings(settings_path()).Name_Project, "Heating 2");
}

TEST_F(NewConfiguration, EachShowingStartsWithAnEmptyName)
{
    auto window = start();
    window->show();
    QString shown_with;
    WhenShown first(window->FNew_Project, [&] {
        QTest::keyClicks(window->FNew_Project->E_New_Proj, "Left over");
        window->FNew_Project->Btn_Cancel->click();
    });
    window->Btn_New->click();
    ASSERT_TRUE(first.ran());
    WhenShown second(window->FNew_Project, [&] {
        // Read as the dialog opens again after "Left over" was typed and cancelled, so the field
        // must have been cleared on showing.
        shown_with = window->FNew_Project->E_New_Proj->text();
        window->FNew_Project->Btn_Cancel->click();
    });
    window->Btn_New->click();
    ASSERT_TRUE(second.ran());
    EXPECT_EQ(shown_with, "");
    EXPECT_FALSE(window->state().has_configuration());
}

using OpenConfiguration = ShellFixture;

TEST_F(OpenConfiguration, TheChosenRowBecomesActiveAndCancelChangesNothing)
{
    for (const char* name : {"Gamma", "alpha", "Beta", "Delta"})
        make_project(name);
    // A plain file in the projects folder must not show up as a row.
    ASSERT_TRUE(write_file_safely(projects_dir() / "notes.txt", "not a configuration"));
    auto window = start();
    window->show();
    QStringList listed;
    WhenShown choose(window->FOpenConf, [&] {
        QListWidget* list = window->FOpenConf->ListBox1;
        for (int row = 0; row < list->count(); ++row)
            listed << list->item(row)->text();
        // indexOf returns qsizetype, and setCurrentRow takes an int.
        list->setCurrentRow(static_cast<int>(listed.indexOf("Gamma")));
        window->FOpenConf->Btn_OK->click();
    });
    window->Btn_Open->click();
    ASSERT_TRUE(choose.ran());
    // Sorted without regard to letter case, whatever order the folders were made in.
    EXPECT_EQ(listed, (QStringList{"alpha", "Beta", "Delta", "Gamma"}));
    EXPECT_EQ(window->state().Path_Project, projects_dir() / "Gamma");
    EXPECT_EQ(window->L_Name_Conf_L2->text(), "Gamma");

    WhenShown cancel(window->FOpenConf, [&] {
        QListWidget* list = window->FOpenConf->ListBox1;
        // Moves the selection off the current row before Cancel, so the test would see if the
        // selection were applied.
        list->setCurrentRow(list->currentRow() == 0 ? 1 : 0);
        window->FOpenConf->Btn_Cancel->click();
    });
    window->Btn_Open->click();
    ASSERT_TRUE(cancel.ran());
    EXPECT_EQ(window->state().Path_Project, projects_dir() / "Gamma");
    EXPECT_EQ(window->L_Name_Conf_L2->text(), "Gamma");
    // Opening creates no file in the configuration.
    EXPECT_TRUE(fs::is_empty(projects_dir() / "Gamma"));
}

TEST_F(OpenConfiguration, AnEmptyProjectsFolderLeavesNoConfigurationActive)
{
    make_project("Old");
    ProgramSettings settings;
    settings.Name_Project = "Old";
    write_settings(settings);
    auto window = start();
    ASSERT_TRUE(window->state().has_configuration());
    // The active configuration's folder is removed after start, so the dialog finds no rows.
    fs::remove_all(projects_dir() / "Old");
    window->show();
    int rows = -1;
    WhenShown dialog(window->FOpenConf, [&] {
        rows = window->FOpenConf->ListBox1->count();
        window->FOpenConf->Btn_OK->click();
    });
    window->Btn_Open->click();
    ASSERT_TRUE(dialog.ran());
    // With no rows, OK clears the active configuration, the saved name and both labels.
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(window->state().has_configuration());
    EXPECT_EQ(window->state().settings.Name_Project, "");
    EXPECT_EQ(window->L_Name_Conf->text(), "None Configuration Opened ");
    EXPECT_EQ(window->L_Name_Conf_L2->text(), "Use Step1 to open or create new configuration");
}

// The active configuration is preselected even when its letter case differs from
// its folder's, as on the case-blind file systems the configurations come from.
TEST_F(OpenConfiguration, PreselectsTheActiveConfigurationInAnotherLetterCase)
{
    for (const char* name : {"Alpha", "Boiler Room", "Gamma"})
        make_project(name);
    AppState state;
    state.folders = program_folders_in(program_dir());
    // The name and path are in upper case, and no such folder exists on a case-sensitive file
    // system.
    state.activate("BOILER ROOM", projects_dir() / "BOILER ROOM");
    // The dialog is built directly on this state; its last argument is a callback that answers
    // false for any name.
    TFOpenConf dialog(state, prompter, [](const std::string&) { return false; });

    dialog.show();

    ASSERT_NE(dialog.ListBox1->currentItem(), nullptr);
    EXPECT_EQ(dialog.ListBox1->currentItem()->text(), "Boiler Room");
    // Name_Conf takes the folder's own spelling, not the upper-case name from the state.
    EXPECT_EQ(dialog.Name_Conf, "Boiler Room");

    // With no active configuration the first row is taken.
    state.activate("", {});
    // Hiding and showing again reruns the preselection against the cleared state.
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.ListBox1->currentRow(), 0);
    // Name_Conf then equals the first entry of SL.
    EXPECT_EQ(dialog.Name_Conf, dialog.SL.front());
}

} // namespace
} // namespace tessaril::test
