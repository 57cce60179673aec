// Program start and end: folders, settings, language, remembered configuration.

#include "shell_fixture.h"

#include "ui/common/program_name.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <qpa/qplatformwindow.h>

namespace tessaril::test {
namespace {

using StartUp = ShellFixture;

// The rule the desktop platforms apply to a caption before the window manager sees it.
struct CaptionRule : QPlatformWindow {
    using QPlatformWindow::formatWindowTitle;
};

// An empty program folder: the folders are created, defaults are used, and no configuration or
// version check is active.
TEST_F(StartUp, FirstStartInAnEmptyFolder)
{
    auto window = start();

    // All three folders are created below the program folder at start.
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(fs::is_directory(program_dir() / folder)) << folder;
    EXPECT_EQ(window->state().settings.Language_Name, "English");
    EXPECT_EQ(window->Btn_New->text(), "New Configuration");
    EXPECT_EQ(window->L_Name_Conf->text(), "None Configuration Opened ");
    EXPECT_EQ(window->L_Name_Conf_L2->text(), "Use Step1 to open or create new configuration");
    EXPECT_FALSE(window->state().has_configuration());
    // The default settings leave both switches off, so no version check is scheduled.
    EXPECT_FALSE(window->Timer_Update->isActive());
    EXPECT_TRUE(window->LL_Update->isHidden());
    EXPECT_EQ(window->windowTitle(), "www.tessaril.example - Tessaril DU52310 - M-Bus / BACnet ");

    // Nothing is written until the program ends; then the defaults are saved.
    EXPECT_FALSE(fs::exists(settings_path()));
    // Closing writes exactly the default settings.
    window->close();
    EXPECT_EQ(read_program_settings(settings_path()), ProgramSettings{});
}

// The window manager shows every caption exactly as the window sets it: the program
// gives Qt no display name, which Qt would append to each caption.
TEST_F(StartUp, CaptionsReachTheWindowManagerAsTheWindowsSetThem)
{
    // The program is named before start, so any display name Qt would append to captions is in
    // place when they are checked.
    name_program("Tessaril");
    auto window = start();
    QList<QWidget*> windows{window.get()};
    // Only direct QDialog children are collected; together with the main window these are the
    // captions checked.
    for (QDialog* dialog : window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        windows << dialog;
    // More than one window must be found, or the loop would check only the main window.
    ASSERT_GT(windows.size(), 1);
    for (QWidget* shown : windows) {
        SCOPED_TRACE(shown->objectName().toStdString());
        ASSERT_FALSE(shown->windowTitle().isEmpty());
        // formatWindowTitle returns the caption unchanged only when there is no display name to
        // append after the separator, so the check covers each collected window.
        EXPECT_EQ(CaptionRule::formatWindowTitle(shown->windowTitle(), " \u2014 "),
                  shown->windowTitle());
    }
}

TEST_F(StartUp, TheRememberedConfigurationIsActiveAgain)
{
    make_project("Boiler Room");
    ProgramSettings settings;
    settings.Name_Project = "Boiler Room";
    write_settings(settings);

    auto window = start();

    EXPECT_EQ(window->L_Name_Conf->text(), "Opened Configuration of the Converter : ");
    EXPECT_EQ(window->L_Name_Conf_L2->text(), "Boiler Room");
    // The configuration path is the project's folder under PROJECTS, and its three files are
    // derived inside it.
    EXPECT_EQ(window->state().Path_Project, projects_dir() / "Boiler Room");
    EXPECT_EQ(window->state().files.File_ParGen, projects_dir() / "Boiler Room" / "ParGen.xml");
    EXPECT_EQ(window->state().files.File_MBus, projects_dir() / "Boiler Room" / "M_Bus.xml");
    EXPECT_EQ(window->state().files.File_BDT, projects_dir() / "Boiler Room" / "BACnet_BDT.xml");
}

TEST_F(StartUp, ARememberedConfigurationWhoseFolderIsGoneIsDroppedButItsNameKept)
{
    ProgramSettings settings;
    settings.Name_Project = "Removed Plant";
    // An extra field, so the comparison at 607 shows that the whole settings object is written
    // back unchanged.
    settings.Last_IP_Address = "10.0.0.7";
    write_settings(settings);

    auto window = start();

    EXPECT_FALSE(window->state().has_configuration());
    EXPECT_EQ(window->L_Name_Conf->text(), "None Configuration Opened ");
    // Without an active configuration, Btn_Prm_Gen reports this error instead of opening anything.
    prompter.expect_error("Error! Project not Valid");
    window->Btn_Prm_Gen->click();
    prompter.verify();
    window->close();
    // The missing folder's name is still saved on close, not cleared.
    EXPECT_EQ(read_program_settings(settings_path()), settings);
}

// The version check runs only when both switches are on; only "1" switches on.
struct SwitchCase {
    // Test name, followed by the raw texts written into the two XML switch elements.
    const char* name;
    const char* enable_internet;
    const char* enable_update;
    bool timer_on;
};

// Runs once for each SwitchCase listed at 636.
class StartUpSwitches : public ShellFixture, public testing::WithParamInterface<SwitchCase> {};

TEST_P(StartUpSwitches, DecideTheVersionCheckTimer)
{
    // The XML is written by hand so that values such as "true" can be stored, which
    // ProgramSettings' own booleans would not produce.
    const std::string xml =
        std::string("<Conf_Settings><lastproj><projectname/></lastproj>"
                    "<lastlang><language>English</language></lastlang><lastinternet>")
        + "<enable_internet>" + GetParam().enable_internet + "</enable_internet>"
        + "<enable_update>" + GetParam().enable_update + "</enable_update>"
        + "</lastinternet></Conf_Settings>";
    ASSERT_TRUE(write_file_safely(settings_path(), xml));

    auto window = start();

    EXPECT_EQ(window->Timer_Update->isActive(), GetParam().timer_on);
    // The interval is kFirstCheckMs in every case, whether or not the timer is running.
    EXPECT_EQ(window->Timer_Update->interval(), TFTessarileFirmWare::kFirstCheckMs);
}

// Only the pair "1" and "1" starts the timer; "true" in either element counts as off.
INSTANTIATE_TEST_SUITE_P(
    Settings, StartUpSwitches,
    testing::Values(SwitchCase{"BothOn", "1", "1", true},
                    SwitchCase{"InternetTrueCountsAsOff", "true", "1", false},
                    SwitchCase{"UpdateOff", "1", "0", false},
                    SwitchCase{"UpdateTrueCountsAsOff", "1", "true", false},
                    SwitchCase{"InternetOff", "0", "1", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUp, TheChosenLanguageIsLoadedBeforeAnyWindowIsMade)
{
    // The windows' titles below are Italian without any call after start, so the language file was
    // read before they were made.
    auto window = start_in("Italiano");

    EXPECT_EQ(window->Btn_New->text(), "Nuova Configurazione");
    EXPECT_EQ(window->L_Name_Conf->text(), "Nessuna configurazione aperta ");
    EXPECT_EQ(window->FNew_Project->windowTitle(), "Crea Nuova Configurazione");
    EXPECT_EQ(window->FOpenConf->windowTitle(), "Apri Configurazione");
    EXPECT_EQ(window->FSoftOptions->windowTitle(), "Opzioni del Software");
}

TEST_F(StartUp, ALanguageWithoutItsFileFallsBackToEnglishAndIsSavedSo)
{
    // Only Italiano.lng is present, so the chosen "Klingon" has no file and English is used
    // instead.
    install_language_file("Italiano.lng");
    ProgramSettings settings;
    settings.Language_Name = "Klingon";
    write_settings(settings);

    auto window = start();

    EXPECT_EQ(window->state().settings.Language_Name, "English");
    EXPECT_EQ(window->Btn_New->text(), "New Configuration");
    window->close();
    // The fallback replaces the unknown name in the saved settings.
    EXPECT_EQ(read_program_settings(settings_path()).Language_Name, "English");
}

TEST_F(StartUp, AProgramFolderThatCannotBeWrittenGivesWayToTheApplicationDataFolder)
{
    // A folder below a regular file can never be created, even by root.
    ASSERT_TRUE(write_file_safely(program_dir() / "blocker", "x"));
    ShellEnvironment env = environment();
    // The executable directory lies below a regular file, so no folder can be created there.
    env.executable_dir = program_dir() / "blocker" / "bin";

    TFTessarileFirmWare window(env);

    // The program folder becomes env.app_data_dir, where the PROJECTS folder is created and the
    // settings file is saved on close.
    EXPECT_EQ(window.state().folders.Dir_Program, env.app_data_dir);
    EXPECT_TRUE(fs::is_directory(env.app_data_dir / "PROJECTS"));
    window.close();
    EXPECT_TRUE(fs::exists(env.app_data_dir / "Tessaril.xml"));
}

TEST_F(StartUp, NoUsableFolderIsReportedAndTheProgramStillStarts)
{
    ASSERT_TRUE(write_file_safely(program_dir() / "blocker", "x"));
    ShellEnvironment env = environment();
    env.executable_dir = program_dir() / "blocker" / "bin";
    // Both candidate folders lie below the blocking file, so neither can be used.
    env.app_data_dir = program_dir() / "blocker" / "data";

    // The error must name the path that failed; the constructor must still return a window.
    prompter.expect_error(testing::HasSubstr("blocker"));
    TFTessarileFirmWare window(env);
    prompter.verify();

    // The main window still shows its empty-state text.
    EXPECT_EQ(window.L_Name_Conf->text(), "None Configuration Opened ");
}

} // namespace
} // namespace tessaril::test
