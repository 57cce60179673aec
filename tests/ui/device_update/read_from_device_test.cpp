// Read configuration from device, reached through the main window's Update Device:
// the serial dialog reads the configuration image out of the simulated boot loader
// and recovers it under a new name, which becomes the active configuration and
// compiles back to the image in the device. A read that fails, a name New
// Configuration refuses and a read stopped by Cancel write nothing. The update
// dialog offers the read for an MS/TP configuration; Open Configuration offers it
// with no configuration active.

#include "update_fixture.h"

#include "../shell/shell_fixture.h"
#include "core/comm_settings/comm_settings.h"
#include "core/compiler/bank_compiler.h"
#include "serial_sim.h"

#include <QProgressBar>
#include <QSignalSpy>

#include <optional>
#include <set>

namespace tessaril::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// How long a read of the whole image, or a read that ends in a time-out, may take.
constexpr int kReadMs = 60000;

const char* const kCannotRead = "Error! The configuration cannot be read from the device. Nothing was written.\n\n";

class ReadFromDevice : public ShellFixture {
protected:
    ReadFromDevice()
    {
        // The example building as an MS/TP configuration, compiled on a machine long gone.
        const fs::path building = program_dir().parent_path() / "old laptop";
        fs::copy(fs::path(TESSARIL_SOURCE_DIR) / "examples" / "building", building);
        write_building_settings(building, kBACnetMstp);
        EXPECT_TRUE(compiler::compile_configuration(building).images_written());
        image_ = building / "bin" / "bank1.bin";
        // The active configuration the dialog is reached from: the same settings, no meters.
        make_project("Site");
        write_building_settings(projects_dir() / "Site", kBACnetMstp);
        port_ = scratch_.filePath("ttyBOOT");
    }

    // The boot loader of a device of `kind`, holding the compiled image when `loaded`.
    void start_device(const QString& kind = "0x97", bool loaded = true)
    {
        const auto load = loaded ? QStringList{"--load", to_qstring(image_) + "@0x24000"} : QStringList{};
        device_.emplace(port_, scratch_.filePath("dump"), kind, load);
        ASSERT_TRUE(device_->ready());
    }

    // Starts the configurator in `language` with the device's port as the machine's
    // one serial port and "Site" as the active configuration.
    std::unique_ptr<TFTessarileFirmWare> start_at_site(const std::string& language = "English")
    {
        install_languages();
        ProgramSettings settings;
        settings.Language_Name = language;
        settings.Name_Project = "Site";
        write_settings(settings);
        ShellEnvironment env = environment();
        env.serial_ports = [this] { return QStringList{port_}; };
        return std::make_unique<TFTessarileFirmWare>(std::move(env));
    }

    // Update Device, then `act` on the serial dialog's options page with `name` typed
    // as the recovered configuration's name; the dialog is cancelled when `act`
    // leaves it open. Whether it was left open.
    bool in_the_dialog(TFTessarileFirmWare& window, const QString& name, const std::function<void(TFBootSer&)>& act)
    {
        TFBootSer& dialog = *window.FBootSer;
        bool left_open = false;
        WhenShown shown(&dialog, [&] {
            click(dialog.Btn_Next);
            EXPECT_TRUE(dialog.Btn_Read_Conf->isVisible());
            QTest::keyClicks(dialog.E_Read_Name, name);
            act(dialog);
            left_open = dialog.isVisible();
            if (left_open) {
                EXPECT_EQ(dialog.Pages->currentWidget(), dialog.P_Options);
                click(dialog.Btn_Cancel);
            }
        });
        click(window.Btn_CreateBin);
        EXPECT_TRUE(shown.ran()) << "Update Device did not open the serial dialog";
        prompter.verify();
        return left_open;
    }

    std::set<std::string> projects() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(projects_dir()))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Waits, inside the dialog, until its read has ended.
    static void wait_for_read(const TFBootSer& dialog)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.P_Reading->reading(); }, kReadMs));
    }

    QTemporaryDir scratch_;
    fs::path image_;
    QString port_;
    std::optional<e2e::SimBootLoader> device_;
};

TEST_F(ReadFromDevice, ReadsRecoversAndActivatesAConfigurationThatCompilesToTheImageRead)
{
    start_device();
    auto window = start_at_site();
    prompter.expect_information(StartsWith("Configuration recovered: Recovered (bank1.bin)\n\n"));
    bool shown_reading = false;
    std::vector<int> percents;
    const bool left_open = in_the_dialog(*window, "Recovered", [&](TFBootSer& dialog) {
        QObject::connect(dialog.P_Reading->PB_Reading, &QProgressBar::valueChanged,
                         [&](int percent) { percents.push_back(percent); });
        // Enter in the name reads; it does not start the update.
        QTest::keyClick(dialog.E_Read_Name, Qt::Key_Return);
        shown_reading = dialog.Pages->currentWidget() == dialog.P_Reading && !dialog.Btn_Update->isEnabled();
        EXPECT_EQ(dialog.P_Reading->L_Reading->text(),
                  "Reading the configuration from the device on " + port_);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, kReadMs));
    });

    EXPECT_FALSE(left_open);
    EXPECT_TRUE(shown_reading);
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::ranges::is_sorted(percents));
    EXPECT_EQ(percents.back(), 100);
    const fs::path recovered = projects_dir() / "Recovered";
    EXPECT_EQ(window->state().Path_Project, recovered);
    EXPECT_EQ(window->L_Name_Conf_L2->text(), "Recovered");
    ASSERT_TRUE(compiler::compile_configuration(recovered).images_written());
    EXPECT_EQ(read_whole_file(recovered / "bin" / "bank1.bin").value(), read_whole_file(image_).value());
}

// A read that ends without an image: the device, and the reason shown.
struct Failure {
    const char* name;
    const char* kind;
    bool loaded;   // the compiled image is in the device's memory
    bool silent;   // the device stops answering once started
    bool no_port;  // the port listed does not exist
    const char* reason;
    std::size_t kept = 0; // the device holds only this many bytes of the image, the rest erased
};

void PrintTo(const Failure& c, std::ostream* out) { *out << c.name; }

class ReadFromDeviceFails : public ReadFromDevice, public testing::WithParamInterface<Failure> {};

TEST_P(ReadFromDeviceFails, ShowsTheReasonAndWritesNothing)
{
    const auto& c = GetParam();
    if (c.kept) {
        const auto whole = read_whole_file(image_).value();
        image_ = to_path(scratch_.filePath("cut.bin"));
        ASSERT_TRUE(write_file_safely(image_, whole.substr(0, c.kept)));
    }
    if (c.no_port)
        port_ = scratch_.filePath("no-such-port");
    else
        start_device(c.kind, c.loaded);
    if (c.silent)
        device_->silence();
    auto window = start_at_site();
    prompter.expect_error(AllOf(StartsWith(kCannotRead), HasSubstr(c.reason)));
    const bool left_open = in_the_dialog(*window, "Recovered", [&](TFBootSer& dialog) {
        click(dialog.Btn_Read_Conf);
        wait_for_read(dialog);
    });

    EXPECT_TRUE(left_open);
    EXPECT_EQ(projects(), (std::set<std::string>{"Site"}));
    EXPECT_EQ(window->state().Path_Project, projects_dir() / "Site");
}

INSTANTIATE_TEST_SUITE_P(Table, ReadFromDeviceFails, testing::Values(
    Failure{"SilentDevice", "0x97", true, true, false,
            "the device did not answer as expected: reading the device kind code"},
    Failure{"OtherKindOfDevice", "0x85", true, false, false,
            "the device reports the kind code 0x85, not the MS/TP serial device's 0x97"},
    Failure{"NoImageInTheDevice", "0x97", false, false, false, 
            "it holds no whole MS/TP configuration image: its header does not point"},
    Failure{"PortThatCannotBeOpened", "", false, false, true, "cannot use the port"},
    Failure{"ImageWhoseWritingWasCut", "0x97", true, false, false,
            "it holds no whole MS/TP configuration image: ", 1200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadFromDevice, TheReasonIsShownInTheUsersLanguage)
{
    start_device("0x85");
    auto window = start_at_site("Italiano");
    prompter.expect_error("Errore! La configurazione non può essere letta dal dispositivo. Non è stato scritto "
                          "nulla.\n\n"
                          + port_.toStdString()
                          + ": il dispositivo riporta il codice di tipo 0x85, non lo 0x97 del dispositivo seriale MS/TP");
    EXPECT_TRUE(in_the_dialog(*window, "Recuperata", [&](TFBootSer& dialog) {
        click(dialog.Btn_Read_Conf);
        wait_for_read(dialog);
    }));
}

TEST_F(ReadFromDevice, ANameNewConfigurationRefusesIsShownBeforeTheDeviceIsRead)
{
    start_device();
    auto window = start_at_site();
    prompter.expect_error("Error! Name project is not valid because directory already exists");
    EXPECT_TRUE(in_the_dialog(*window, "SITE", [](TFBootSer& dialog) { click(dialog.Btn_Read_Conf); }));

    EXPECT_EQ(projects(), (std::set<std::string>{"Site"}));
    ASSERT_TRUE(device_->stop());
    EXPECT_EQ(device_->frames(), 0);
}

TEST_F(ReadFromDevice, CancelStopsTheReadAndASecondCancelCloses)
{
    start_device();
    device_->silence();
    auto window = start_at_site();
    const bool left_open = in_the_dialog(*window, "Recovered", [](TFBootSer& dialog) {
        click(dialog.Btn_Read_Conf);
        ASSERT_TRUE(dialog.P_Reading->reading());
        click(dialog.Btn_Cancel);
        EXPECT_FALSE(dialog.P_Reading->reading());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.Btn_Update->isEnabled());
    });

    EXPECT_TRUE(left_open);
    EXPECT_EQ(projects(), (std::set<std::string>{"Site"}));
}

// Open Configuration reads from the device with no configuration active: the serial
// dialog opens to read only, with the name typed, and offers nothing to write.
TEST_F(ReadFromDevice, OpenConfigurationReadsFromTheDeviceWithNoConfigurationActive)
{
    start_device();
    ShellEnvironment env = environment();
    env.serial_ports = [this] { return QStringList{port_}; };
    auto window = std::make_unique<TFTessarileFirmWare>(std::move(env));
    ASSERT_FALSE(window->state().has_configuration());
    prompter.expect_information(StartsWith("Configuration recovered: From the device (bank1.bin)\n\n"
                                           "Compiled again, the recovered configuration gives back every image "
                                           "byte for byte."));
    bool read_only = false;
    WhenShown open(window->FOpenConf, [&] {
        TFOpenConf& conf = *window->FOpenConf;
        QTest::keyClicks(conf.E_Recover_Name, "From the device");
        TFBootSer& dialog = *window->FBootSer;
        WhenShown serial(&dialog, [&] {
            click(dialog.Btn_Next);
            read_only = dialog.Btn_Read_Conf->isVisible() && !dialog.Btn_Update->isVisible()
                        && !dialog.CB_Firmware->isVisible() && !dialog.CB_Conf->isVisible();
            EXPECT_EQ(dialog.E_Read_Name->text(), "From the device");
            click(dialog.Btn_Read_Conf);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, kReadMs));
        });
        click(conf.Btn_Read_Device);
        EXPECT_TRUE(serial.ran()) << "the serial dialog did not open";
        if (conf.isVisible())
            click(conf.Btn_Cancel);
    });
    click(window->Btn_Open);
    ASSERT_TRUE(open.ran());
    prompter.verify();

    EXPECT_TRUE(read_only) << "the dialog offered more than the read";
    const fs::path recovered = projects_dir() / "From the device";
    EXPECT_EQ(window->state().Path_Project, recovered);
    ASSERT_TRUE(compiler::compile_configuration(recovered).images_written());
    EXPECT_EQ(read_whole_file(recovered / "bin" / "bank1.bin").value(), read_whole_file(image_).value());
}

// The dialog alone on a configuration of each BACnet type: the read is offered for
// MS/TP only, also when a type no list offers sends the configuration here.
class ReadOffered : public UpdateFixture, public testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(ReadOffered, ForTheMstpTypeOnly)
{
    const auto [type, offered] = GetParam();
    write_building_settings(project(), type);
    open(ser());
    click(ser().Btn_Next);
    EXPECT_EQ(ser().Btn_Read_Conf->isVisible(), offered);
    EXPECT_EQ(ser().E_Read_Name->isVisible(), offered);
    EXPECT_TRUE(ser().CB_Read_Conf->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Types, ReadOffered,
                         testing::Values(std::pair{kBACnetIp, false}, std::pair{kBACnetMstp, true},
                                         std::pair{kBACnetMstpNew, false}, std::pair{7, false}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.first); });

} // namespace
} // namespace tessaril::test
