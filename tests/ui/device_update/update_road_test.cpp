// The road of an update, through the windows only: a configuration made with New
// Configuration and Set Communication, compiled by Update Device, and handed to
// an updater. Over serial, the serial updater writes it into the simulated boot
// loader on a pseudo-terminal; over Ethernet, a stand-in updater records the job
// file it was started with.

#include "update_fixture.h"

#include "../shell/shell_fixture.h"
#include "serial_sim.h"
#include "ui/comm_settings/tfpargen.h"

#include <csignal>

namespace tessaril::test {
namespace {

// How long the serial updater may take for firmware and image, written and read back.
constexpr int kSerialUpdateMs = 120000;

class UpdateRoad : public ShellFixture {
protected:
    // Starts the configurator with `ports` as the machine's serial ports and a
    // converter that answers every echo.
    std::unique_ptr<TFTessarileFirmWare> start_with(QStringList ports)
    {
        ShellEnvironment env = environment();
        env.serial_ports = [ports] { return ports; };
        env.make_pinger = [this] { return std::make_unique<ScriptedPinger>(echo_answer_, echoed_); };
        return std::make_unique<TFTessarileFirmWare>(std::move(env));
    }

    // Makes the configuration `name` with New Configuration, then sets its BACnet
    // type (the position in the list) and the station name in Set Communication.
    static void create_configuration(TFTessarileFirmWare& window, const QString& name,
                                     int bacnet_type, const QString& station)
    {
        WhenShown named(window.FNew_Project, [&] {
            type(window.FNew_Project->E_New_Proj, name);
            click(window.FNew_Project->Btn_OK);
        });
        click(window.Btn_New);
        ASSERT_TRUE(named.ran());

        TFParGen& communication = *window.FParGen;
        WhenShown set(&communication, [&] {
            choose(communication.CB_BACnet_Type, bacnet_type);
            QLineEdit* name_edit = bacnet_type == kMstpPosition ? communication.E_BACnet_Ser_Name_Station
                                                         : communication.E_BACnet_Name_Station;
            type(name_edit, station);
            click(communication.Btn_OK);
        });
        click(window.Btn_Prm_Gen);
        ASSERT_TRUE(set.ran());
        ASSERT_FALSE(communication.isVisible()) << "Set Communication refused its input";
    }

    // Waits, inside a dialog's showing, until its updater has ended; stops it when
    // it runs too long, so the dialog can be closed.
    static void wait_for_updater(UpdateDialog& dialog, int timeout_ms)
    {
        if (!QTest::qWaitFor([&] { return !dialog.P_Running->running(); }, timeout_ms)) {
            ADD_FAILURE() << "the updater did not end";
            ::kill(static_cast<pid_t>(dialog.P_Running->pid()), SIGKILL);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.P_Running->running(); }, timeout_ms));
        }
    }

    static constexpr int kMstpPosition = 1;  // "BACnet MS/TP" in the list of types

    QTemporaryDir scratch_;

private:
    EchoOutcome echo_answer_{24};
    QStringList echoed_;
};

TEST_F(UpdateRoad, SerialWritesTheCompiledImageIntoTheDevice)
{
    const QString port = scratch_.filePath("ttyBOOT");
    e2e::SimBootLoader device(port, scratch_.filePath("dump"));
    ASSERT_TRUE(device.ready());
    qputenv("SER_52310_UPDATE_QUIT_WHEN_DONE", "1");  // it ends by itself on the offscreen platform
    qputenv("SER_52310_UPDATE_PAUSE_SCALE", "0.05"); // its own pauses short, the device's time-outs whole
    fs::create_symlink(built_program("Ser_52310_Update"), program_dir() / "Ser_52310_Update");

    auto window = start_with({port});
    create_configuration(*window, "Boiler", kMstpPosition, "Boiler room");
    const fs::path project = projects_dir() / "Boiler";
    const QByteArray firmware = e2e::pattern(3000, 7);
    ASSERT_TRUE(write_file_safely(window->state().folders.Dir_Master / "sim52310_Ser.sim",
                                  firmware.toStdString()));

    TFBootSer& dialog = *window->FBootSer;
    QString offered;
    WhenShown update(&dialog, [&] {
        offered = dialog.CB_Com->currentText();
        click(dialog.Btn_Next);
        click(dialog.Btn_Update);
        wait_for_updater(dialog, kSerialUpdateMs);
        click(dialog.Btn_Cancel);
    });
    click(window->Btn_CreateBin);
    ASSERT_TRUE(update.ran()) << "Update Device did not open the serial dialog";
    EXPECT_EQ(offered, port);

    const std::string image = bytes_of(project / "bin" / "bank1.bin");
    ASSERT_FALSE(image.empty()) << "the compile wrote no bank1.bin";
    EXPECT_NE(image.find("Boiler room"), std::string::npos) << "not the configuration made in the windows";
    ASSERT_TRUE(device.stop());
    const QByteArray memory = device.program();
    EXPECT_TRUE(memory.mid(0x24000, qsizetype(image.size())) == QByteArray::fromStdString(image))
        << "the device does not hold the compiled image";
    EXPECT_TRUE(memory.mid(0x4000, firmware.size()) == firmware) << "the device does not hold the firmware";
}

TEST_F(UpdateRoad, EthernetStartsTheUpdaterOnTheJobOfTheDialog)
{
    install_stand_in(program_dir(), "Ethernet_Update", to_path(scratch_.filePath("record.xml")));
    auto window = start_with({});
    create_configuration(*window, "Plant", 0, "Plant room");
    const fs::path project = projects_dir() / "Plant";

    TFBootTCP& dialog = *window->FBootTCP;
    WhenShown update(&dialog, [&] {
        click(dialog.Btn_Ping);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Btn_Ping->isEnabled(); }));
        click(dialog.Btn_Next);
        click(dialog.Btn_Update);
        wait_for_updater(dialog, kProgramEndMs);
        click(dialog.Btn_Cancel);
    });
    click(window->Btn_CreateBin);
    ASSERT_TRUE(update.ran()) << "Update Device did not open the Ethernet dialog";

    EXPECT_TRUE(fs::exists(project / "bin" / "bank3.bin")) << "the compile did not run";
    EXPECT_EQ(bytes_of(to_path(scratch_.filePath("record.xml"))),
              expected_job("job_everything.xml", window->state().folders.Dir_Master, project));
}

} // namespace
} // namespace tessaril::test
