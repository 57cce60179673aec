// The Update Device step of the main window: the compile, then the update dialog
// the configuration's BACnet type needs; no dialog after a failed compile; both
// dialogs follow the language.

#include "update_fixture.h"

#include "../shell/shell_fixture.h"

#include <optional>
#include <ostream>

namespace tessaril::test {
namespace {

using testing::HasSubstr;

const fs::path kRoad = fs::path(TESSARIL_CORPUS_DIR) / "mbus_network" / "road";

class UpdateDeviceStep : public ShellFixture {
protected:
    fs::path plant() const { return projects_dir() / "Plant"; }

    // Starts the configurator on the configuration Plant, with no serial port.
    std::unique_ptr<TFTessarileFirmWare> start_on_plant()
    {
        make_project("Plant");
        ProgramSettings settings;
        settings.Name_Project = "Plant";
        write_settings(settings);
        ShellEnvironment env = environment();
        env.serial_ports = [] { return QStringList(); };
        return std::make_unique<TFTessarileFirmWare>(std::move(env));
    }

    // The communication file of the road configuration with `BACnet_Type` holding
    // `type`; nothing: without that element.
    void write_pargen(const std::optional<std::string>& type)
    {
        std::string text = bytes_of(kRoad / "ParGen.xml");
        const std::string element = "<BACnet_Type>0</BACnet_Type>";
        const auto at = text.find(element);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, element.size(), type ? "<BACnet_Type>" + *type + "</BACnet_Type>" : "");
        ASSERT_TRUE(write_file_safely(plant() / "ParGen.xml", text));
    }

    // Clicks Update Device and closes the dialog it opens; the dialog's name, or
    // nothing when none opened.
    QString update_device(TFTessarileFirmWare& window)
    {
        QString opened;
        for (UpdateDialog* dialog : {static_cast<UpdateDialog*>(window.FBootTCP),
                                     static_cast<UpdateDialog*>(window.FBootSer)})
            shown_.push_back(std::make_unique<WhenShown>(dialog, [dialog, &opened] {
                opened = dialog->objectName();
                click(dialog->Btn_Cancel);
            }));
        click(window.Btn_CreateBin);
        shown_.clear();
        return opened;
    }

private:
    std::vector<std::unique_ptr<WhenShown>> shown_;
};

struct TypeCase {
    const char* name;
    std::optional<std::string> BACnet_Type;  // nothing: no such element
    bool file = true;                        // false: no communication file at all
    const char* dialog;
};

void PrintTo(const TypeCase& c, std::ostream* out) { *out << c.name; }

class DialogOfTheType : public UpdateDeviceStep, public testing::WithParamInterface<TypeCase> {};

// Update Device compiles the configuration, then opens the dialog of its type:
// the serial one for MS/TP on the first-generation converter, else the Ethernet one.
TEST_P(DialogOfTheType, OpensAfterTheCompile)
{
    const auto& c = GetParam();
    auto window = start_on_plant();
    if (c.file)
        write_pargen(c.BACnet_Type);
    EXPECT_EQ(update_device(*window), c.dialog);
    EXPECT_TRUE(fs::exists(plant() / "bin" / "bank1.bin")) << "the compile did not run first";
}

INSTANTIATE_TEST_SUITE_P(Table, DialogOfTheType, testing::Values(
    TypeCase{"ip", "0", true, "FBootTCP"},
    TypeCase{"mstp", "1", true, "FBootSer"},
    TypeCase{"mstp_new_hardware", "2", true, "FBootTCP"},
    TypeCase{"not_a_number", "MS/TP", true, "FBootTCP"},
    TypeCase{"empty", "", true, "FBootTCP"},
    TypeCase{"no_element", std::nullopt, true, "FBootTCP"},
    TypeCase{"no_file", std::nullopt, false, "FBootTCP"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailedCompileCase {
    const char* name;
    const char* Meter_Baud;  // the element's text in the communication file
    bool bin_is_a_file;      // the folder of the images cannot be made
    const char* message_part;
};

void PrintTo(const FailedCompileCase& c, std::ostream* out) { *out << c.name; }

class FailedCompile : public UpdateDeviceStep, public testing::WithParamInterface<FailedCompileCase> {};

// Images of an earlier compile must never reach the device: a compile that
// stops, or images that cannot be written, show why and open no dialog.
TEST_P(FailedCompile, ShowsWhyAndOpensNoDialog)
{
    const auto& c = GetParam();
    auto window = start_on_plant();
    std::string text = bytes_of(kRoad / "ParGen.xml");
    const std::string baud = "<Meter_Baud>3</Meter_Baud>";
    text.replace(text.find(baud), baud.size(), std::string("<Meter_Baud>") + c.Meter_Baud + "</Meter_Baud>");
    ASSERT_TRUE(write_file_safely(plant() / "ParGen.xml", text));
    if (c.bin_is_a_file) {
        ASSERT_TRUE(write_file_safely(plant() / "bin", "not a folder"));
    }

    prompter.expect_error(HasSubstr(c.message_part));
    EXPECT_EQ(update_device(*window), "");
    EXPECT_FALSE(fs::exists(plant() / "bin" / "bank1.bin"));
}

INSTANTIATE_TEST_SUITE_P(Table, FailedCompile, testing::Values(
    FailedCompileCase{"refused", "fast", false, "Meter_Baud holds \"fast\""},
    FailedCompileCase{"not_written", "3", true, "Cannot create the folder"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateDeviceStep, BothDialogsFollowTheLanguage)
{
    auto window = start_in("Italiano");
    EXPECT_EQ(window->FBootTCP->windowTitle(), "Aggiornamento firmware via Ethernet (UDP)");
    EXPECT_EQ(window->FBootSer->windowTitle(), "Aggiorna il dispositivo via seriale");

    change_language(*window, "English");
    EXPECT_EQ(window->FBootTCP->windowTitle(), "Update Firmware from Ethernet (UDP)");
    // The controls are built when first needed, in the language of that moment.
    window->FBootSer->ensure_built();
    EXPECT_EQ(window->FBootSer->Btn_Update->text(), "Execute Update Firmware");
}

} // namespace
} // namespace tessaril::test
