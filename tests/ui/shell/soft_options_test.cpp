// Software Options: the paged language list, the live language change, the
// switches and what OK and Cancel keep.

#include "shell_fixture.h"

#include "ui/shell/clickable_label.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace tessaril::test {
namespace {

// Helpers for driving TFSoftOptions; the tests use its slot arrays L_L and I_L directly, which
// hold a fixed number of slots that are hidden when no language fills them.
class SoftOptions : public ShellFixture {
protected:
    // The names of the visible language slots, in slot order.
    static QStringList shown_languages(const TFSoftOptions& dialog)
    {
        // Slots beyond the languages of the page are hidden, so only visible ones count; with
        // seven languages, page 1 yields six names and page 2 one.
        QStringList names;
        for (const ClickableLabel* label : dialog.L_L)
            if (label->isVisibleTo(&dialog))
                names << label->text();
        return names;
    }

    // The slot showing `language` on the current page.
    static ClickableLabel* slot_of(const TFSoftOptions& dialog, const QString& language)
    {
        // The first visible slot whose text matches is taken; hidden slots of another page are
        // skipped.
        for (ClickableLabel* label : dialog.L_L)
            if (label->isVisibleTo(&dialog) && label->text() == language)
                return label;
        // ADD_FAILURE does not end the test, so slot 0 is returned to keep callers from clicking a
        // null pointer.
        ADD_FAILURE() << "no slot shows " << language.toStdString();
        return dialog.L_L[0];
    }

    // The directory is created first, since tests may write here before any language is installed.
    void write_language(const std::string& file, const std::string& content = "STR40 = x\r\n")
    {
        fs::create_directories(language_dir());
        ASSERT_TRUE(write_file_safely(language_dir() / file, content));
    }
};

// Seven files give two pages: the first page holds six slots, the second one.
TEST_F(SoftOptions, SevenLanguagesMakeTwoPagesSortedWithoutRegardToCase)
{
    for (const char* file : {"Polski.lng", "english.lng", "Deutsch.lng", "Italiano.lng",
                             "Cestina.lng", "francais.lng", "Espanol.lng"})
        write_language(file);
    // Not a .lng file, so it must not appear in the list.
    write_language("notes.txt");
    // Only Italiano's flag is present and DefaultFlag.bmp is not, so every other slot has no
    // picture.
    install_language_file("Italiano.bmp");
    auto window = start();
    TFSoftOptions& dialog = *window->FSoftOptions;

    dialog.show();

    // Names appear without the .lng extension and sorted ignoring case, so "english" falls between
    // "Deutsch" and "Espanol", and "Polski", seventh, goes to page 2.
    EXPECT_EQ(shown_languages(dialog),
              (QStringList{"Cestina", "Deutsch", "english", "Espanol", "francais", "Italiano"}));
    EXPECT_EQ(dialog.L_Page_Lang->text(), "Page 1 / 2");
    // No settings file is written here, so the selected language is the English default.
    EXPECT_EQ(dialog.L_Sel_Lang->text(), "Selected Language : English");
    EXPECT_FALSE(dialog.Btn_Prev->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.Btn_Next->isVisibleTo(&dialog));
    // No default flag delivered: only Italiano has a picture.
    EXPECT_TRUE(dialog.I_L[5]->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.I_L[0]->isVisibleTo(&dialog));

    // Next moves to page 2; on the last page Next hides and Prev appears.
    dialog.Btn_Next->click();
    EXPECT_EQ(shown_languages(dialog), QStringList{"Polski"});
    EXPECT_EQ(dialog.L_Page_Lang->text(), "Page 2 / 2");
    EXPECT_TRUE(dialog.Btn_Prev->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.Btn_Next->isVisibleTo(&dialog));

    // Going back shows page 1 again with all six slots filled.
    dialog.Btn_Prev->click();
    EXPECT_EQ(dialog.L_Page_Lang->text(), "Page 1 / 2");
    EXPECT_EQ(shown_languages(dialog).size(), 6);
}

// Polski is the only language, so it sits in slot 0; with DefaultFlag.bmp installed its picture
// must be a loaded, non-null pixmap.
TEST_F(SoftOptions, ALanguageWithoutAFlagShowsTheDefaultFlag)
{
    write_language("Polski.lng");
    install_language_file("DefaultFlag.bmp");
    auto window = start();
    window->FSoftOptions->show();
    EXPECT_TRUE(window->FSoftOptions->I_L[0]->isVisibleTo(window->FSoftOptions));
    EXPECT_FALSE(window->FSoftOptions->I_L[0]->pixmap().isNull());
}

TEST_F(SoftOptions, NoLanguageFilesShowNoSlotAndNoPages)
{
    auto window = start();
    TFSoftOptions& dialog = *window->FSoftOptions;
    dialog.show();
    EXPECT_TRUE(shown_languages(dialog).isEmpty());
    // With no languages the page count is 0 while the current page still reads 1.
    EXPECT_EQ(dialog.L_Page_Lang->text(), "Page 1 / 0");
    EXPECT_FALSE(dialog.Btn_Prev->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.Btn_Next->isVisibleTo(&dialog));
    // A click on slot 0, which has no language behind it; no confirmation is scripted before it.
    QTest::mouseClick(dialog.L_L[0], Qt::LeftButton);
}

// Choosing Italiano changes every window at once; Cancel keeps the screen Italian
// for this run while the saved setting, and so the next start, stays English.
TEST_F(SoftOptions, ItalianoThenCancelKeepsTheScreenButNotTheSetting)
{
    install_languages();
    auto window = start();
    window->show();
    QString own_ok;
    QString own_selected;
    // The dialog is driven from WhenShown, which runs while Btn_Opz's click is still in progress;
    // ran() afterwards proves the callback actually ran.
    WhenShown options(window->FSoftOptions, [&] {
        TFSoftOptions& dialog = *window->FSoftOptions;
        QTest::mouseClick(slot_of(dialog, "Italiano"), Qt::LeftButton);
        // Read after the change, so these show whether the dialog itself was translated at once.
        own_ok = dialog.Btn_Cancel->text();
        own_selected = dialog.L_Sel_Lang->text();
        dialog.Btn_Cancel->click();
    });

    // Scripted before the click that opens the dialog, since the question comes from inside the
    // callback.
    prompter.expect_confirm("Do you want to change the Language from English to Italiano?",
                            Prompter::Answer::Yes);
    window->Btn_Opz->click();

    ASSERT_TRUE(options.ran());
    EXPECT_EQ(own_ok, "Annulla");
    EXPECT_EQ(own_selected, "Lingua selezionata : Italiano");
    EXPECT_EQ(window->Btn_New->text(), "Nuova Configurazione");
    // The trailing blank belongs to the translated text and is compared as is.
    EXPECT_EQ(window->L_Name_Conf->text(), "Nessuna configurazione aperta ");
    EXPECT_EQ(window->FNew_Project->windowTitle(), "Crea Nuova Configurazione");
    // A window built when first shown is built in the language of that moment.
    window->FOpenConf->ensure_built();
    EXPECT_EQ(window->FOpenConf->L_List_Conf->text(), "Elenco delle configurazioni disponibili");
    // Cancel leaves the in-memory setting at English, and nothing has been written to disk yet.
    EXPECT_EQ(window->state().settings.Language_Name, "English");
    EXPECT_FALSE(fs::exists(settings_path()));

    // Closing the main window is what writes the settings file, here still with English.
    window->close();
    EXPECT_EQ(read_program_settings(settings_path()).Language_Name, "English");
    // A second start in the same folder reads that file, so it comes up in English.
    auto next_run = start();
    EXPECT_EQ(next_run->Btn_New->text(), "New Configuration");
}

TEST_F(SoftOptions, ItalianoThenOkIsSavedAtOnce)
{
    install_languages();
    auto window = start();
    window->show();
    WhenShown options(window->FSoftOptions, [&] {
        QTest::mouseClick(slot_of(*window->FSoftOptions, "Italiano"), Qt::LeftButton);
        window->FSoftOptions->Btn_OK->click();
    });
    prompter.expect_confirm("Do you want to change the Language from English to Italiano?",
                            Prompter::Answer::Yes);
    window->Btn_Opz->click();
    ASSERT_TRUE(options.ran());
    // OK writes the file right away, without waiting for the window to close.
    EXPECT_EQ(read_program_settings(settings_path()).Language_Name, "Italiano");
    auto next_run = start();
    EXPECT_EQ(next_run->Btn_New->text(), "Nuova Configurazione");
}

// The text Qt gives a standard button of a message box.
QString standard_text(QDialogButtonBox::StandardButton button)
{
    // A fresh box created after each language change shows which Qt translation is currently
    // installed; '&' mnemonic markers are removed before comparing.
    QDialogButtonBox box(button);
    return box.button(button)->text().remove('&');
}

// Qt's own texts, such as the standard buttons of every message box, follow the
// language: at start, on a change, and back to English.
TEST_F(SoftOptions, QtsOwnTextsFollowTheLanguage)
{
    // Italian is chosen before start, so Qt's own translations must already be installed when the
    // first window is built.
    auto window = start_in("Italiano");
    EXPECT_EQ(standard_text(QDialogButtonBox::Yes), QString::fromUtf8("S\u00ec"));
    EXPECT_EQ(standard_text(QDialogButtonBox::No), "No");
    EXPECT_EQ(standard_text(QDialogButtonBox::Cancel), "Annulla");

    TFSoftOptions& options = *window->FSoftOptions;
    options.show();
    // The question now comes from the Italian language file, naming Italiano as the language in
    // use.
    prompter.expect_confirm("Cambiare la lingua da Italiano a English?", Prompter::Answer::Yes);
    QTest::mouseClick(slot_of(options, "English"), Qt::LeftButton);
    prompter.verify();
    // Switching to English must remove Qt's Italian translation, not merely stop adding to it.
    EXPECT_EQ(standard_text(QDialogButtonBox::Yes), "Yes");
    EXPECT_EQ(standard_text(QDialogButtonBox::Cancel), "Cancel");

    prompter.expect_confirm("Do you want to change the Language from English to Italiano?",
                            Prompter::Answer::Yes);
    QTest::mouseClick(slot_of(options, "Italiano"), Qt::LeftButton);
    prompter.verify();
    // Switching back must reinstall the Italian translation.
    EXPECT_EQ(standard_text(QDialogButtonBox::Yes), QString::fromUtf8("S\u00ec"));
}

TEST_F(SoftOptions, AnsweringNoChangesNothing)
{
    install_languages();
    auto window = start();
    TFSoftOptions& dialog = *window->FSoftOptions;
    dialog.show();
    prompter.expect_confirm("Do you want to change the Language from English to Italiano?",
                            Prompter::Answer::No);
    // With only English and Italiano installed, slot 1 holds Italiano, so its flag I_L[1] is
    // clicked.
    QTest::mouseClick(dialog.I_L[1], Qt::LeftButton);  // the flag acts like the name
    prompter.verify();
    // Answering No keeps the language in use and every text of the main window.
    EXPECT_EQ(dialog.Language_In_Use, "English");
    EXPECT_EQ(window->Btn_New->text(), "New Configuration");
}

// CB_Update follows CB_En_Con; the check button needs both.
struct SwitchCase {
    bool internet;
    bool update;
    bool update_enabled;
    bool check_enabled;
};

// Runs once for each SwitchCase listed at 455.
class SoftOptionsSwitches : public SoftOptions, public testing::WithParamInterface<SwitchCase> {};

TEST_P(SoftOptionsSwitches, EnableEachOther)
{
    auto window = start();
    TFSoftOptions& dialog = *window->FSoftOptions;
    dialog.show();
    // Clicks, as the user makes them: the update switch first, while it may be disabled.
    dialog.CB_En_Con->setChecked(true);
    // Then each box is clicked only if it differs from the wanted state; for {false, true, ...}
    // update is clicked on, then internet is clicked off, which must disable CB_Update again.
    if (dialog.CB_Update->isChecked() != GetParam().update)
        QTest::mouseClick(dialog.CB_Update, Qt::LeftButton);
    if (dialog.CB_En_Con->isChecked() != GetParam().internet)
        QTest::mouseClick(dialog.CB_En_Con, Qt::LeftButton);
    EXPECT_EQ(dialog.CB_Update->isEnabled(), GetParam().update_enabled);
    EXPECT_EQ(dialog.Btn_Check_Update->isEnabled(), GetParam().check_enabled);
}

// Only the case with both switches on enables the check button; update being checked alone enables
// nothing.
INSTANTIATE_TEST_SUITE_P(Switches, SoftOptionsSwitches,
                         testing::Values(SwitchCase{false, false, false, false},
                                         SwitchCase{false, true, false, false},
                                         SwitchCase{true, false, true, false},
                                         SwitchCase{true, true, true, true}));

TEST_F(SoftOptions, OkSavesTheSwitchesAndStartsTheVersionCheck)
{
    auto window = start();
    window->show();
    WhenShown options(window->FSoftOptions, [&] {
        TFSoftOptions& dialog = *window->FSoftOptions;
        // Starting from the default settings, one click on each box turns both on.
        QTest::mouseClick(dialog.CB_En_Con, Qt::LeftButton);
        QTest::mouseClick(dialog.CB_Update, Qt::LeftButton);
        dialog.CB_DoubleClick_Auto_Size->setChecked(true);
        dialog.Btn_OK->click();
    });
    window->Btn_Opz->click();
    ASSERT_TRUE(options.ran());

    // The expected settings are the defaults plus the three switches, so any other field that
    // changed would fail the equality.
    ProgramSettings expected;
    expected.Enable_Internet = true;
    expected.Enable_Update = true;
    expected.Enable_Auto_Size_Columns = true;
    EXPECT_EQ(read_program_settings(settings_path()), expected);
    // OK arms the version timer with its first-check interval, without a restart.
    EXPECT_TRUE(window->Timer_Update->isActive());
    EXPECT_EQ(window->Timer_Update->interval(), TFTessarileFirmWare::kFirstCheckMs);
}

TEST_F(SoftOptions, CancelKeepsTheSwitchesAndTheNextShowingShowsTheSettings)
{
    auto window = start();
    window->show();
    bool shown_internet = true;
    WhenShown first(window->FSoftOptions, [&] {
        QTest::mouseClick(window->FSoftOptions->CB_En_Con, Qt::LeftButton);
        // Tab index 2 is left selected before Cancel, to check below that the next showing starts
        // from tab 0 again.
        window->FSoftOptions->PC_Options->setCurrentIndex(2);
        window->FSoftOptions->Btn_Cancel->click();
    });
    window->Btn_Opz->click();
    ASSERT_TRUE(first.ran());
    // Cancel keeps Enable_Internet off in memory and writes no file.
    EXPECT_FALSE(window->state().settings.Enable_Internet);
    EXPECT_FALSE(fs::exists(settings_path()));

    int page = -1;
    WhenShown second(window->FSoftOptions, [&] {
        // The second showing must present the saved setting, not the click that was cancelled.
        shown_internet = window->FSoftOptions->CB_En_Con->isChecked();
        page = window->FSoftOptions->PC_Options->currentIndex();
        window->FSoftOptions->Btn_Cancel->click();
    });
    window->Btn_Opz->click();
    ASSERT_TRUE(second.ran());
    EXPECT_FALSE(shown_internet);
    EXPECT_EQ(page, 0);
}

} // namespace
} // namespace tessaril::test
