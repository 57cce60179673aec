// Update over Ethernet: the remembered address, the octet edits, the ping test,
// Next, and Update writing the job file and starting the updater.

#include "update_fixture.h"

#include <csignal>
#include <ostream>

namespace tessaril::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;

using BootTcp = UpdateFixture;

// The address kept in the settings before showing, and the texts the four edits must hold
// afterwards.
struct RememberedCase {
    const char* name;
    const char* Last_IP_Address;
    QStringList octets;  // the edits after showing
};

void PrintTo(const RememberedCase& c, std::ostream* out) { *out << c.name; }

class RememberedAddress : public UpdateFixture, public testing::WithParamInterface<RememberedCase> {};

// The edits are left as they were by an address that is not a whole valid one.
TEST_P(RememberedAddress, FillsTheOctetsOnlyWhenValid)
{
    // The controls are built first so that the edits can be preset to "1"; that makes an address
    // that is left unused visible as four ones.
    tcp().ensure_built();
    for (QLineEdit* edit : tcp().E_IP)
        edit->setText("1");
    settings_.Last_IP_Address = GetParam().Last_IP_Address;
    open(tcp());
    EXPECT_EQ(octets(tcp()), GetParam().octets);
}

// Blanks around the octets are accepted, but an octet over 255 or only three parts leaves all four
// edits untouched, not just the bad part.
INSTANTIATE_TEST_SUITE_P(Table, RememberedAddress, testing::Values(
    RememberedCase{"plain", "192.168.1.100", {"192", "168", "1", "100"}},
    RememberedCase{"blanks", " 10 . 0 . 0 . 7 ", {"10", "0", "0", "7"}},
    RememberedCase{"octet_too_large", "300.1.1.1", {"1", "1", "1", "1"}},
    RememberedCase{"two_dots", "10.0.7", {"1", "1", "1", "1"}},
    RememberedCase{"empty", "", {"1", "1", "1", "1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BootTcp, AFullStopMovesToTheNextOctet)
{
    open(tcp());
    // The first key, '0', goes into the edit that already holds "10", giving "100". Each '.' then
    // moves the focus, so the remaining digits fill octets 1 to 3.
    type(tcp().E_IP[0], "10");
    // Each key goes where the focus is, as the user's keys do.
    for (const QChar key : QString("0.0.0.7"))
        QTest::keyClick(tcp().focusWidget(), key.toLatin1());
    EXPECT_EQ(octets(tcp()), (QStringList{"100", "0", "0", "7"}));
    EXPECT_EQ(tcp().focusWidget(), tcp().E_IP[3]);
}

TEST_F(BootTcp, AConverterThatAnswersIsFoundAfterTwoEchoes)
{
    open(tcp());
    type(tcp().E_IP[0], "10");
    click(tcp().Btn_Ping);
    // The button stays disabled while the test runs; qWaitFor keeps handling events until the test
    // ends and the button is enabled again.
    EXPECT_FALSE(tcp().Btn_Ping->isEnabled()) << "the test runs while the window goes on";
    ASSERT_TRUE(QTest::qWaitFor([&] { return tcp().Btn_Ping->isEnabled(); }));
    EXPECT_EQ(tcp().LPing->text(), "Device Found!");
    EXPECT_EQ(tcp().LPing->palette().color(QPalette::WindowText), QColor(Qt::darkGreen));
    EXPECT_EQ(echoed, (QStringList{"10.168.2.205", "10.168.2.205"}));
    EXPECT_TRUE(tcp().device_found());
}

// The outcome the echo gives, and the text LPing must then show.
struct FailedPingCase {
    const char* name;
    EchoOutcome answer;
    const char* shown;
};

void PrintTo(const FailedPingCase& c, std::ostream* out) { *out << c.name; }

class FailedPing : public UpdateFixture, public testing::WithParamInterface<FailedPingCase> {};

// A failed test shows its message in red; Next then refuses with message 72.
TEST_P(FailedPing, ShowsWhyAndNextRefuses)
{
    echo_answer = GetParam().answer;
    open(tcp());
    click(tcp().Btn_Ping);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tcp().Btn_Ping->isEnabled(); }));
    EXPECT_EQ(tcp().LPing->text(), GetParam().shown);
    EXPECT_EQ(tcp().LPing->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(tcp().device_found());

    prompter.expect_error("Device not found in network");
    click(tcp().Btn_Next);
    EXPECT_EQ(tcp().Pages->currentWidget(), tcp().P_Address);
    // The failed Next leaves the default address in the settings; only a Next that passes stores
    // it.
    EXPECT_EQ(settings_.Last_IP_Address, "192.168.2.205") << "the address is taken only on Next";
}

// nullopt means no reply at all, shown as not found; an error means the address could not be
// resolved, shown as a check of the address.
INSTANTIATE_TEST_SUITE_P(Table, FailedPing, testing::Values(
    FailedPingCase{"never_answers", EchoOutcome{std::nullopt}, "Device Not Found!"},
    FailedPingCase{"malformed_address", EchoOutcome{std::unexpect, "cannot resolve the address"},
                   "Error!!! Check the Ip Address"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no ping test, device_found() is false: Next refuses, the dialog stays on the address page,
// and Update stays hidden.
TEST_F(BootTcp, NextWithoutAPingTestRefuses)
{
    open(tcp());
    prompter.expect_error("Device not found in network");
    click(tcp().Btn_Next);
    EXPECT_TRUE(tcp().Btn_Next->isVisible());
    EXPECT_FALSE(tcp().Btn_Update->isVisible());
}

TEST_F(BootTcp, NextAfterTheConverterAnsweredRemembersTheAddress)
{
    open(tcp());
    type(tcp().E_IP[3], "17");
    click(tcp().Btn_Ping);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tcp().device_found(); }));
    click(tcp().Btn_Next);
    EXPECT_EQ(tcp().Pages->currentWidget(), tcp().P_Options);
    EXPECT_TRUE(tcp().Btn_Update->isVisible());
    EXPECT_FALSE(tcp().Btn_Next->isVisible());
    EXPECT_EQ(settings_.Last_IP_Address, "192.168.2.17");

    // A later showing starts on the address page again, the result still counting.
    tcp().hide();
    // Showing the dialog again resets the page and clears LPing, but device_found() still holds,
    // so Next passes without a new ping test.
    open(tcp());
    EXPECT_EQ(tcp().Pages->currentWidget(), tcp().P_Address);
    EXPECT_EQ(tcp().LPing->text(), "");
    click(tcp().Btn_Next);
    EXPECT_EQ(tcp().Pages->currentWidget(), tcp().P_Options);
}

// Each row names an expected job file; expected_job fills it in for this test's master folder and
// project.
struct JobCase {
    const char* fixture;  // written by hand from the tables of the job file
    bool CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf;
};

void PrintTo(const JobCase& c, std::ostream* out) { *out << c.fixture; }

class JobFile : public UpdateFixture, public testing::WithParamInterface<JobCase> {};

// Update writes the job file beside the configurator's data and starts the
// updater, with no arguments, in that folder: the stand-in records what it read.
TEST_P(JobFile, UpdateStartsTheUpdaterOnTheJobOfTheBoxes)
{
    const auto& c = GetParam();
    install_updater("Ethernet_Update");
    reach_tcp_options();
    set_checked(tcp().CB_Firmware, c.CB_Firmware);
    set_checked(tcp().CB_Read_Firm, c.CB_Read_Firm);
    set_checked(tcp().CB_Conf, c.CB_Conf);
    set_checked(tcp().CB_Read_Conf, c.CB_Read_Conf);
    click(tcp().Btn_Update);
    wait_for_updater(tcp());

    const std::string expected = expected_job(c.fixture, folders().Dir_Master, project());
    // The job must match twice: as the file left beside the program, and as the bytes the updater
    // recorded.
    EXPECT_EQ(bytes_of(folders().Dir_Program / "Ethernet_Update.xml"), expected);
    EXPECT_EQ(bytes_of(record()), expected) << "the updater did not read the job of the boxes";
    EXPECT_EQ(recorded_arguments(), QStringList());
    EXPECT_EQ(tcp().Pages->currentWidget(), tcp().P_Options) << "the dialog stays open on its options";
}

INSTANTIATE_TEST_SUITE_P(Table, JobFile, testing::Values(
    JobCase{"job_everything.xml", true, true, true, true},
    JobCase{"job_configuration_only.xml", false, false, true, true},
    JobCase{"job_nothing.xml", false, false, false, false}),
    [](const auto& info) {
        // The test name is the fixture name up to its first dot, for example "job_everything.xml"
        // gives "job_everything".
        std::string name = info.param.fixture;
        return name.substr(0, name.find('.'));
    });

// Once the updater has run, Check Device is offered; choosing it closes the dialog
// and hands the converter's address on, once.
TEST_F(BootTcp, CheckDeviceIsOfferedOnceTheUpdaterHasRun)
{
    install_updater("Ethernet_Update");
    reach_tcp_options();
    EXPECT_FALSE(tcp().Btn_CheckDevice->isVisible());
    click(tcp().Btn_Update);
    wait_for_updater(tcp());
    ASSERT_TRUE(tcp().Btn_CheckDevice->isVisible());
    click(tcp().Btn_CheckDevice);
    EXPECT_FALSE(tcp().isVisible());
    EXPECT_EQ(tcp().result(), QDialog::Accepted);
    // The address handed on is the job's four ip parts joined with dots; take_check_request gives
    // it once and then nullopt.
    const QString address = QString::fromStdString(tcp().job().ip[0] + "." + tcp().job().ip[1] + "."
                                                   + tcp().job().ip[2] + "." + tcp().job().ip[3]);
    EXPECT_EQ(tcp().take_check_request(), address);
    EXPECT_EQ(tcp().take_check_request(), std::nullopt);
    open(tcp());
    EXPECT_FALSE(tcp().Btn_CheckDevice->isVisible()) << "offered again only after the next update";
}

TEST_F(BootTcp, AMissingUpdaterIsReportedWithItsPathAndTheReason)
{
    reach_tcp_options();
    const std::string updater = (folders().Dir_Program / "Ethernet_Update").string();
    // Starting the updater fails, and the error names its full path and the system's reason.
    prompter.expect_error(AllOf(HasSubstr(updater), HasSubstr("No such file or directory")));
    click(tcp().Btn_Update);
    // The error arrives after the click returns, so the test waits until the script is used up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompter.done(); }));
    EXPECT_EQ(tcp().Pages->currentWidget(), tcp().P_Options);
    EXPECT_TRUE(tcp().Btn_Update->isEnabled());
    EXPECT_TRUE(fs::exists(folders().Dir_Program / "Ethernet_Update.xml")) << "the job was written first";
}

TEST_F(BootTcp, AJobFileThatCannotBeWrittenStartsNoUpdater)
{
    install_updater("Ethernet_Update");
    // A directory with something inside it stands at the job file's path, so the job cannot be
    // written there.
    fs::create_directories(folders().Dir_Program / "Ethernet_Update.xml" / "in the way");
    reach_tcp_options();
    prompter.expect_error(HasSubstr((folders().Dir_Program / "Ethernet_Update.xml").string()));
    click(tcp().Btn_Update);
    EXPECT_FALSE(tcp().P_Running->running());
    // A pid of 0 means no process was started; the text is only the failure message of this check.
    EXPECT_EQ(tcp().P_Running->pid(), 0) << "the updater was started";
    EXPECT_FALSE(fs::exists(record()));
}

// While the updater runs the dialog shows it, takes no input and cannot be closed;
// its end gives the dialog back as it was.
TEST_F(BootTcp, WhileTheUpdaterRunsTheDialogWaitsWithoutBlocking)
{
    install_updater("Ethernet_Update");
    // With this variable set, the updater does not end by itself here: the test waits for its
    // record and then ends it with SIGTERM.
    qputenv("ETHERNET_UPDATE_HOLD", "1");
    reach_tcp_options();
    click(tcp().Btn_Update);
    // The click returned with the updater still at work: nothing waited for it.
    ASSERT_TRUE(tcp().P_Running->running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(record()); }, kProgramEndMs));
    EXPECT_EQ(tcp().Pages->currentWidget(), tcp().P_Running);
    EXPECT_EQ(tcp().P_Running->L_Program->text(), "Ethernet_Update");
    EXPECT_TRUE(tcp().P_Running->L_Time->text().endsWith(" / 2:30"));
    for (QPushButton* button : {tcp().Btn_Update, tcp().Btn_Cancel})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    // Both close() and Escape are refused while the updater runs.
    tcp().close();
    QTest::keyClick(&tcp(), Qt::Key_Escape);
    EXPECT_TRUE(tcp().isVisible());

    ASSERT_EQ(::kill(static_cast<pid_t>(tcp().P_Running->pid()), SIGTERM), 0);
    // Once the killed updater has ended, the dialog is back on its options page with Update and
    // Cancel enabled.
    wait_for_updater(tcp());
    EXPECT_EQ(tcp().Pages->currentWidget(), tcp().P_Options);
    EXPECT_TRUE(tcp().Btn_Update->isEnabled());
    click(tcp().Btn_Cancel);
    EXPECT_FALSE(tcp().isVisible());
}

TEST_F(BootTcp, PingResultFollowsTheLanguage)
{
    open(tcp());
    click(tcp().Btn_Ping);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tcp().device_found(); }));
    // The found result shown in LPing is set again in the new language, together with the window's
    // other texts.
    use_language("Italiano");
    EXPECT_EQ(tcp().LPing->text(), "Dispositivo trovato!");
    EXPECT_EQ(tcp().windowTitle(), "Aggiornamento firmware via Ethernet (UDP)");
    EXPECT_EQ(tcp().L_IP_Address->text(), "Inserire l'indirizzo IP del  DA52310");
}

} // namespace
} // namespace tessaril::test
