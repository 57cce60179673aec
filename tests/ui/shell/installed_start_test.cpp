// The configurator installed under a prefix: its data in the user's folder, the
// shipped language files read from the prefix with the user's own ahead of them.

#include "shell_fixture.h"

#include "ui/shell/clickable_label.h"

#include <QLabel>
#include <QPushButton>

namespace tessaril::test {
namespace {

class InstalledStart : public ShellFixture {
protected:
    // install_languages puts the languages beside the program. Moving them under share/tessaril
    // makes the program folder look like an install and leaves it empty, and the user's own
    // language folder starts out empty.
    InstalledStart()
    {
        // The shipped languages as an install puts them.
        install_languages();
        fs::create_directories(shipped_dir());
        fs::rename(language_dir(), shipped_dir() / "LANGUAGE");
        fs::create_directories(own_language_dir());
    }

    // Both folders sit beside the program folder, under its parent.
    fs::path shipped_dir() const { return program_dir().parent_path() / "share" / "tessaril"; }
    fs::path data_dir() const { return program_dir().parent_path() / "appdata"; }
    fs::path own_language_dir() const { return data_dir() / "LANGUAGE"; }

    std::unique_ptr<TFTessarileFirmWare> start_installed()
    {
        ShellEnvironment env = environment();
        // Setting shipped_data_dir is what makes the configurator start as installed.
        env.shipped_data_dir = shipped_dir();
        return std::make_unique<TFTessarileFirmWare>(env);
    }

    void choose_language(const std::string& language)
    {
        ProgramSettings settings;
        settings.Language_Name = language;
        // The settings go in the data folder, because that is where the installed configurator
        // keeps its Tessaril.xml, as the next test checks.
        ASSERT_TRUE(write_program_settings(data_dir() / "Tessaril.xml", settings));
    }
};

TEST_F(InstalledStart, KeepsItsFoldersInTheUsersDataFolderAndNothingBesideItself)
{
    auto window = start_installed();

    const ProgramFolders& folders = window->state().folders;
    EXPECT_EQ(folders.Dir_Program, data_dir());
    EXPECT_EQ(folders.Dir_Projects, data_dir() / "PROJECTS");
    EXPECT_EQ(folders.Dir_Master, data_dir() / "MASTER");
    // Checked both before and after closing, because closing is when the settings file gets
    // written.
    EXPECT_TRUE(fs::is_empty(program_dir()));
    window->close();
    EXPECT_TRUE(fs::exists(data_dir() / "Tessaril.xml"));
    EXPECT_TRUE(fs::is_empty(program_dir()));
}

TEST_F(InstalledStart, TheUsersOwnLanguageFileTakesThePlaceOfTheShippedOne)
{
    // The user's Italian file defines only STR15, so any other text showing in English proves the
    // shipped Italian file was not read.
    ASSERT_TRUE(write_file_safely(own_language_dir() / "Italiano.lng", "STR15 = Nuova (mia)\r\n"));
    choose_language("Italiano");

    auto window = start_installed();

    EXPECT_EQ(window->Btn_New->text(), "Nuova (mia)");
    EXPECT_EQ(window->Btn_Open->text(), "Open Configuration");  // not mixed with the shipped file
}

TEST_F(InstalledStart, SoftwareOptionsOffersTheShippedLanguagesAndTheUsersOwnEachOnce)
{
    // Deutsch exists only in the user's folder and Italiano in both. The expected list has each
    // name once and is sorted.
    for (const char* file : {"Deutsch.lng", "Italiano.lng"})
        ASSERT_TRUE(write_file_safely(own_language_dir() / file, "STR40 = x\r\n"));
    auto window = start_installed();
    TFSoftOptions& dialog = *window->FSoftOptions;

    dialog.show();

    QStringList shown;
    // Only labels visible in the dialog count, because unused language slots stay hidden.
    for (const ClickableLabel* label : dialog.L_L)
        if (label->isVisibleTo(&dialog))
            shown << label->text();
    EXPECT_EQ(shown, (QStringList{"Deutsch", "English", "Italiano"}));
    // Deutsch has no flag of its own: the shipped default flag stands in.
    EXPECT_FALSE(dialog.I_L[0]->pixmap().isNull());
}

TEST_F(InstalledStart, AboutSaysWhereTheConfigurationsAreKept)
{
    auto window = start_installed();
    TFAbout& about = *window->FAbout;

    about.show();

    const QLabel& path = *about.L_Configurations_Path;
    EXPECT_EQ(path.toolTip(), to_qstring(data_dir() / "PROJECTS"));
    EXPECT_FALSE(path.text().isEmpty());
    // The path is either shown whole or cut with "…" (U+2026), and in both cases it fits within
    // the label's width.
    EXPECT_TRUE(path.text() == path.toolTip() || path.text().contains(QChar(0x2026)))
        << path.text().toStdString();
    EXPECT_LE(path.fontMetrics().horizontalAdvance(path.text()), path.width());
}

} // namespace
} // namespace tessaril::test
