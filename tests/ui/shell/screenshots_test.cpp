// Every window of the shell in English and in Italian: its texts must fit their
// controls, and a screenshot of each is saved into the build tree to look at.

#include "shell_fixture.h"
#include "window_fit.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace tessaril::test {
namespace {

// Each test below runs once per language given at 98, against a program folder this constructor
// fills: the delivered English and Italiano files plus five one-line language files, three project
// folders and settings that choose the language under test.
class Screenshots : public ShellFixture, public testing::WithParamInterface<const char*> {
protected:
    Screenshots()
    {
        // install_languages copies the flags as well as English.lng and Italiano.lng, so the
        // language page shows real pictures.
        install_languages();
        // Seven languages: a full first page and a second one.
        for (const char* name : {"Deutsch.lng", "Español.lng", "Français.lng", "Nederlands.lng",
                                 "Polski.lng"})
            EXPECT_TRUE(write_file_safely(language_dir() / name, "STR40 = x\r\n"));
        // The open-configuration screenshot checks at 72 that exactly these three projects are
        // listed.
        for (const char* name : {"Boiler Room", "Office Block East", "Warehouse"})
            make_project(name);
        ProgramSettings settings;
        settings.Language_Name = GetParam();
        // Remembering an existing project makes the main window start with a configuration open,
        // not with the empty-state texts.
        settings.Name_Project = "Office Block East";
        // Both switches on, so the connection page is shot with its update controls enabled.
        settings.Enable_Internet = true;
        settings.Enable_Update = true;
        write_settings(settings);
    }

    // Gives names such as "main_window_English" and "main_window_Italiano", so the two runs of a
    // test save to different files.
    QString suffix() const { return QString("_") + GetParam(); }
};

TEST_P(Screenshots, MainWindow)
{
    auto window = start();
    window->show();
    shoot(window.get(), "main_window" + suffix());
    // With the new-version notice in the title panel.
    window->LL_Update->show();
    shoot(window.get(), "main_window_notice" + suffix());
}

TEST_P(Screenshots, MainWindowWithALongName)
{
    // A name far longer than the title panel's usual width, to see how the second title line
    // copes.
    const std::string name = "Heating plant of the north building, second basement, substation 4 B";
    make_project(name);
    // The settings written by the constructor are read back and changed, so the language under
    // test is kept.
    ProgramSettings settings = read_program_settings(settings_path());
    settings.Name_Project = name;
    write_settings(settings);
    auto window = start();
    window->show();
    shoot(window.get(), "main_window_long_name" + suffix());
}

TEST_P(Screenshots, NewConfiguration)
{
    auto window = start();
    window->FNew_Project->show();
    window->FNew_Project->E_New_Proj->setText("Heating 2");
    shoot(window->FNew_Project, "new_configuration" + suffix());
}

TEST_P(Screenshots, OpenConfiguration)
{
    auto window = start();
    window->FOpenConf->show();
    EXPECT_EQ(window->FOpenConf->ListBox1->count(), 3);
    window->FOpenConf->E_Recover_Name->setText("Boiler Room recovered");
    shoot(window->FOpenConf, "open_configuration" + suffix());
}

TEST_P(Screenshots, SoftwareOptions)
{
    auto window = start();
    TFSoftOptions& dialog = *window->FSoftOptions;
    dialog.show();
    shoot(&dialog, "software_options_language" + suffix());
    dialog.PC_Options->setCurrentWidget(dialog.TS_Con_Options);
    // The answer is filled in as a link and shown, as after a check has found something, since no
    // check runs here.
    dialog.LL_Check_Update->setText("<a href=\"x\">" + window->state().text(52) + "</a>");
    dialog.LL_Check_Update->show();
    shoot(&dialog, "software_options_connection" + suffix());
    dialog.PC_Options->setCurrentWidget(dialog.TS_Soft_Settings);
    shoot(&dialog, "software_options_settings" + suffix());
}

TEST_P(Screenshots, About)
{
    auto window = start();
    window->FAbout->show();
    shoot(window->FAbout, "about" + suffix());
}

// The parameter becomes the test name suffix, for example Screenshots.About/Italiano.
INSTANTIATE_TEST_SUITE_P(Languages, Screenshots, testing::Values("English", "Italiano"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace tessaril::test
