// The two update dialogs on both pages, in English and Italian, and while the
// updater runs: every text shows in full and no control covers another.

#include "update_fixture.h"

#include "window_fit.h"

#include <csignal>

namespace tessaril::test {
namespace {

class UpdateScreenshots : public UpdateFixture, public testing::WithParamInterface<const char*> {};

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

INSTANTIATE_TEST_SUITE_P(Languages, UpdateScreenshots, testing::Values("English", "Italiano"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace tessaril::test
