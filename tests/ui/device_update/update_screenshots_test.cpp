// The two update dialogs on both pages, in English and Italian, while the updater
// runs and while the configuration is read from the device: every text shows in
// full and no control covers another.

#include "update_fixture.h"

#include "core/comm_settings/comm_settings.h"
#include "serial_sim.h"
#include "window_fit.h"

#include <QFile>

#include <csignal>

namespace tessaril::test {
namespace {

class UpdateScreenshots : public UpdateFixture, public testing::WithParamInterface<const char*> {
protected:
    QTemporaryDir scratch_;
};

TEST_P(UpdateScreenshots, BothPagesOfBothDialogsFit)
{
    const QString language = GetParam();
    use_language(GetParam());
    open(tcp());
    click(tcp().Btn_Ping);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tcp().Btn_Ping->isEnabled(); }));
    shoot(&tcp(), "boottcp_address_" + language);
    click(tcp().Btn_Next);
    shoot(&tcp(), "boottcp_options_" + language);

    write_building_settings(project(), kBACnetMstp);
    open(ser());
    shoot(&ser(), "bootser_steps_" + language);
    click(ser().Btn_Next);
    shoot(&ser(), "bootser_options_" + language);
}

TEST_P(UpdateScreenshots, TheRunningUpdaterFits)
{
    const QString language = GetParam();
    use_language(GetParam());
    install_updater("Ethernet_Update");
    qputenv("ETHERNET_UPDATE_HOLD", "1");
    reach_tcp_options();
    click(tcp().Btn_Update);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(record()); }, kProgramEndMs));
    shoot(&tcp(), "boottcp_running_" + language);
    ASSERT_EQ(::kill(static_cast<pid_t>(tcp().P_Running->pid()), SIGTERM), 0);
    wait_for_updater(tcp());
}

TEST_P(UpdateScreenshots, TheReadFromTheDeviceFits)
{
    const QString language = GetParam();
    use_language(GetParam());
    write_building_settings(project(), kBACnetMstp);
    const QString port = scratch_.filePath("ttyBOOT");
    e2e::SimBootLoader device(port, scratch_.filePath("dump"));
    ASSERT_TRUE(device.ready());
    device.silence();  // the read stays at its first step while the page is shot
    ports = {port};
    open(ser());
    click(ser().Btn_Next);
    QTest::keyClicks(ser().E_Read_Name, "Boiler room");
    click(ser().Btn_Read_Conf);
    shoot(&ser(), "bootser_reading_" + language);
    click(ser().Btn_Cancel);
    EXPECT_EQ(ser().Pages->currentWidget(), ser().P_Options);
}

// A virtual port typed into the port box: the box shows its path, and Next takes it.
TEST_P(UpdateScreenshots, ATypedPortFits)
{
    const QString language = GetParam();
    use_language(GetParam());
    write_building_settings(project(), kBACnetMstp);
    PseudoTerminal terminal;
    ASSERT_FALSE(terminal.path().isEmpty());
    const QString link = scratch_.filePath("ttyVIRTUAL0");
    ASSERT_TRUE(QFile::link(terminal.path(), link));
    open(ser());
    type_port(link);
    shoot(&ser(), "bootser_typed_port_" + language);
    click(ser().Btn_Next);
    EXPECT_EQ(ser().Pages->currentWidget(), ser().P_Options);
}

INSTANTIATE_TEST_SUITE_P(Languages, UpdateScreenshots, testing::Values("English", "Italiano"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace tessaril::test
