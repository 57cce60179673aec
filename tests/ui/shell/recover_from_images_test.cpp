// Open Configuration's Recover from images: a configuration rebuilt from the
// example building's bank images becomes the active one, is compiled again to
// tell whether its images come back byte for byte, and the notes are shown, in
// the user's language; a name New Configuration refuses, images that are not
// bank images and a cancelled question write nothing and leave the dialog open.

#include "shell_fixture.h"
#include "window_fit.h"
#include "../screen_size.h"

#include "core/compiler/bank_compiler.h"
#include "core/recovery/configuration_recovery.h"
#include "core/recovery/recovered_files.h"
#include "ui/common/message_box_fit.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

#include <set>

namespace tessaril::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const char* const kImages[] = {"bank1.bin", "bank1_ESP32.bin", "bank2.bin", "bank2_ESP32.bin", "bank3.bin"};

class RecoverFromImages : public ShellFixture {
protected:
    RecoverFromImages()
    {
        building_ = program_dir().parent_path() / "old laptop" / "building";
        fs::create_directories(building_.parent_path());
        fs::copy(fs::path(TESSARIL_SOURCE_DIR) / "examples" / "building", building_);
        EXPECT_TRUE(compiler::compile_configuration(building_).images_written());
    }

    fs::path bin() const { return building_ / "bin"; }

    std::set<std::string> projects() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(projects_dir()))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Opens Open Configuration, types `name` and lets `act` recover; the dialog
    // is cancelled when the recovery leaves it open. Whether it was left open.
    bool recover(TFTessarileFirmWare& window, const QString& name, const std::function<void(TFOpenConf&)>& act)
    {
        bool left_open = false;
        WhenShown dialog(window.FOpenConf, [&] {
            TFOpenConf& open = *window.FOpenConf;
            QTest::keyClicks(open.E_Recover_Name, name);
            act(open);
            left_open = open.isVisible();
            if (left_open)
                open.Btn_Cancel->click();
        });
        window.Btn_Open->click();
        EXPECT_TRUE(dialog.ran());
        prompter.verify();
        return left_open;
    }

    fs::path building_;
};

TEST_F(RecoverFromImages, BinFolderBecomesTheActiveConfigurationAndTheNotesAreShown)
{
    make_project("Boiler Room");
    auto window = start();
    window->show();
    prompter.expect_open_file("Choose a bank image", to_qstring(bin()));
    prompter.expect_information(AllOf(
        StartsWith("Configuration recovered: Recovered Plant (bank1.bin, bank1_ESP32.bin, bank2.bin, bank2_ESP32.bin, bank3.bin)\n\n"
                   "Compiled again, the recovered configuration gives back every image byte for byte.\n\n"),
        HasSubstr("What the images could not carry, and what was written instead:\n\u2022 "),
        HasSubstr("BACnet_EN_FDR")));
    // Enter in the name recovers; it does not open the selected row.
    const bool left_open = recover(*window, "Recovered Plant",
                                   [](TFOpenConf& open) { QTest::keyClick(open.E_Recover_Name, Qt::Key_Return); });

    EXPECT_FALSE(left_open);
    const auto folder = projects_dir() / "Recovered Plant";
    EXPECT_EQ(window->state().Path_Project, folder);
    EXPECT_EQ(window->L_Name_Conf_L2->text(), "Recovered Plant");
    EXPECT_TRUE(fs::is_empty(folder / "bin")) << "compiled again in memory only";
    // The communication settings of a BACnet/IP building come back whole.
    EXPECT_EQ(read_whole_file(folder / "ParGen.xml").value(), read_whole_file(building_ / "ParGen.xml").value());
    // And the configuration compiles to the images it came from.
    const auto recompiled = compiler::compile_configuration(folder);
    ASSERT_TRUE(recompiled.images_written());
    for (const char* image : kImages)
        EXPECT_EQ(read_whole_file(folder / "bin" / image).value(), read_whole_file(bin() / image).value()) << image;
}

TEST_F(RecoverFromImages, ImagesOfTwoCompilesAreRecoveredAndThePartsThatDifferListed)
{
    const auto mixed = building_.parent_path() / "mixed";
    fs::create_directory(mixed);
    fs::copy_file(bin() / "bank3.bin", mixed / "bank3.bin");
    auto settings = read_whole_file(building_ / "ParGen.xml").value();
    settings.replace(settings.find("Building-A"), 10, "Building-B");
    ASSERT_TRUE(write_file_safely(building_ / "ParGen.xml", settings));
    ASSERT_TRUE(compiler::compile_configuration(building_).images_written());
    fs::copy_file(bin() / "bank1.bin", mixed / "bank1.bin");

    auto window = start();
    window->show();
    prompter.expect_open_file("Choose a bank image", to_qstring(mixed));
    prompter.expect_information(HasSubstr("Compiled again, the recovered configuration gives back other images:\n"
                                          "\u2022 bank1.bin: differs in settings station_name (1 byte from offset "
                                          "0x59), settings byte_sum (1 byte from offset 0x7FC)\n\n"));
    recover(*window, "Mixed", [](TFOpenConf& open) { open.Btn_Recover->click(); });
    EXPECT_EQ(window->state().Path_Project, projects_dir() / "Mixed") << "the configuration stays for a look";
}

// The notes of the whole example folder in Italian: not one is shown in English.
TEST_F(RecoverFromImages, NotesAreShownInTheUsersLanguage)
{
    const auto images = compiler::read_bank_images(bin()).value();
    const auto english = compiler::recover_configuration(images).value();
    ASSERT_FALSE(english.notes.empty());
    auto window = start_in("Italiano");
    window->show();
    QString shown;
    prompter.expect_open_file("Scegli un'immagine dei banchi", to_qstring(bin()));
    prompter.expect_information(testing::Truly([&](const std::string& text) {
        shown = QString::fromStdString(text);
        return true;
    }));
    recover(*window, "Impianto", [](TFOpenConf& open) { open.Btn_Recover->click(); });

    EXPECT_TRUE(shown.startsWith("Configurazione recuperata: Impianto ("));
    EXPECT_TRUE(shown.contains("Compilata di nuovo, la configurazione recuperata restituisce ogni immagine byte per byte."));
    EXPECT_TRUE(shown.contains("Cosa le immagini non potevano contenere, e cosa è stato scritto al suo posto:"));
    const Catalogue built_in;
    for (const auto& note : english.notes) {
        const auto in_english = QString::fromStdString(compiler::note_text(note, built_in));
        EXPECT_FALSE(shown.contains(in_english)) << "shown in English: " << in_english.toStdString();
    }
    EXPECT_EQ(shown.count("\u2022 "), static_cast<qsizetype>(english.notes.size()));

    // As a user with a small screen sees the box: the notes scroll inside it.
    const ScreenSize screen(1366, 768);
    QMessageBox box(QMessageBox::Information, "Tessaril", shown, QMessageBox::Ok);
    fit_to_screen(box);
    box.show();
    EXPECT_LE(box.frameGeometry().height(), 768);
    shoot(&box, "recovery_notes_Italiano");
}

// One image chosen in a folder that holds more: the user takes the folder or the image alone.
class RecoverFromOneImage : public RecoverFromImages, public testing::WithParamInterface<bool> {};

TEST_P(RecoverFromOneImage, AsksWhetherToTakeTheWholeFolder)
{
    const bool whole_folder = GetParam();
    auto window = start();
    window->show();
    prompter.expect_open_file("Choose a bank image", to_qstring(bin() / "bank3.bin"));
    prompter.expect_confirm("The folder of the chosen image holds other bank images too:\n"
                            "bank1.bin, bank1_ESP32.bin, bank2.bin, bank2_ESP32.bin, bank3.bin\n\n"
                            "Recover from all the bank images of the folder?",
                            whole_folder ? Prompter::Answer::Yes : Prompter::Answer::No);
    prompter.expect_information(StartsWith(whole_folder ? "Configuration recovered: Plant (bank1.bin, "
                                                        : "Configuration recovered: Plant (bank3.bin)\n"));
    recover(*window, "Plant", [](TFOpenConf& open) { open.Btn_Recover->click(); });
    EXPECT_EQ(window->state().Path_Project, projects_dir() / "Plant");
}

INSTANTIATE_TEST_SUITE_P(Answers, RecoverFromOneImage, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WholeFolder" : "ImageAlone"; });

// A recovery that is refused: the name typed, the file chosen (none: the question
// is not asked or is cancelled), the error shown (none: nothing is shown).
struct Refusal {
    const char* name;
    const char* typed;
    bool asks_for_a_file;
    const char* chosen; // under the old laptop's folder; null cancels the question
    void (*prepare)(const fs::path& old_laptop);
    const char* error_start;
    const char* error_reason;
};

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

class RecoverRefused : public RecoverFromImages, public testing::WithParamInterface<Refusal> {};

TEST_P(RecoverRefused, WritesNothingAndLeavesTheDialogOpen)
{
    const auto& c = GetParam();
    make_project("Boiler Room");
    const auto old_laptop = building_.parent_path();
    c.prepare(old_laptop);
    auto window = start();
    window->show();
    if (c.asks_for_a_file)
        prompter.expect_open_file("Choose a bank image",
                                  c.chosen ? std::optional(to_qstring(old_laptop / c.chosen)) : std::nullopt);
    if (c.error_start)
        prompter.expect_error(AllOf(StartsWith(c.error_start), HasSubstr(c.error_reason)));

    EXPECT_TRUE(recover(*window, c.typed, [](TFOpenConf& open) { open.Btn_Recover->click(); }));

    EXPECT_EQ(projects(), (std::set<std::string>{"Boiler Room"}));
    EXPECT_TRUE(fs::is_empty(projects_dir() / "Boiler Room"));
    EXPECT_FALSE(window->state().has_configuration());
}

void nothing(const fs::path&) {}

void write_text_as_image(const fs::path& old_laptop)
{
    ASSERT_TRUE(write_file_safely(old_laptop / "bank3.bin", "not an image"));
}

void break_byte_sum(const fs::path& old_laptop)
{
    auto bank3 = read_whole_file(old_laptop / "building" / "bin" / "bank3.bin").value();
    bank3[0x18800 + 1788] ^= 1; // a letter of the station name, under the settings block's byte sum
    ASSERT_TRUE(write_file_safely(old_laptop / "bank3.bin", bank3));
}

INSTANTIATE_TEST_SUITE_P(Table, RecoverRefused, testing::Values(
    Refusal{"EmptyName", "", false, nullptr, nothing, "Error! Name Project is not valid", ""},
    Refusal{"ExistingNameInAnotherCase", "BOILER ROOM", false, nullptr, nothing,
            "Error! Name project is not valid because directory already exists", ""},
    Refusal{"QuestionCancelled", "Plant", true, nullptr, nothing, nullptr, nullptr},
    Refusal{"NotABankImage", "Plant", true, "building/ParGen.xml", nothing,
            "Error! The configuration cannot be recovered. Nothing was written.\n\n",
            "ParGen.xml: not a bank image name"},
    Refusal{"WrongSize", "Plant", true, "bank3.bin", write_text_as_image,
            "Error! The configuration cannot be recovered.", "bank3.bin: 12 bytes is not the size"},
    Refusal{"WrongByteSum", "Plant", true, "bank3.bin", break_byte_sum,
            "Error! The configuration cannot be recovered.",
            "bank3.bin: the byte sum of its settings block is wrong"}));

} // namespace
} // namespace tessaril::test
