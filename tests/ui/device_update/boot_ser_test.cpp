// Update by serial: the port list, Next, and Update starting the serial updater
// with its command line.

#include "update_fixture.h"

#include <QToolButton>

#include <ostream>

namespace tessaril::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;

using BootSer = UpdateFixture;

TEST_F(BootSer, ShowingListsThePortsAndTheButtonListsThemAgain)
{
    open(ser());
    ASSERT_EQ(ser().CB_Com->count(), 2);
    EXPECT_EQ(ser().CB_Com->itemText(1), "ttyUSB0");
    EXPECT_EQ(ser().CB_Com->currentText(), "ttyS3");
    EXPECT_EQ(ser().Btn_COM_List->toolTip(), "Update COM Ports List");

    ports = {"ttyACM0"};
    click(ser().Btn_COM_List);
    EXPECT_EQ(ser().CB_Com->count(), 1);
    EXPECT_EQ(ser().CB_Com->currentText(), "ttyACM0");
}

TEST_F(BootSer, NoPortMeansNoNext)
{
    ports.clear();
    open(ser());
    prompter.expect_error("Error! Select the COM port to use for the Update");
    click(ser().Btn_Next);
    EXPECT_EQ(ser().Pages->currentWidget(), ser().P_Steps);
    EXPECT_FALSE(ser().Btn_Update->isVisible());
}

struct ArgumentsCase {
    const char* name;
    bool CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf;
    QStringList switches;
};

void PrintTo(const ArgumentsCase& c, std::ostream* out) { *out << c.name; }

class SerialArguments : public UpdateFixture, public testing::WithParamInterface<ArgumentsCase> {};

// The updater started is the one beside the configurator, on the port chosen, with
// the boxes as switches and the firmware and image files of this configuration.
TEST_P(SerialArguments, UpdateStartsTheSerialUpdaterWithTheBoxes)
{
    const auto& c = GetParam();
    install_updater("Ser_52310_Update");
    open(ser());
    click(ser().Btn_Next);
    ASSERT_EQ(ser().Pages->currentWidget(), ser().P_Options);
    set_checked(ser().CB_Firmware, c.CB_Firmware);
    set_checked(ser().CB_Read_Firm, c.CB_Read_Firm);
    set_checked(ser().CB_Conf, c.CB_Conf);
    set_checked(ser().CB_Read_Conf, c.CB_Read_Conf);
    click(ser().Btn_Update);
    EXPECT_EQ(ser().P_Running->L_Program->text(), "Ser_52310_Update");
    wait_for_updater(ser());

    const QStringList files{to_qstring(folders().Dir_Master / "sim52310_Ser.sim"),
                            to_qstring(project() / "bin" / "bank1.bin")};
    EXPECT_EQ(recorded_arguments(), QStringList{"/dev/ttyS3"} + c.switches + files);
    EXPECT_EQ(ser().Pages->currentWidget(), ser().P_Options);
}

INSTANTIATE_TEST_SUITE_P(Table, SerialArguments, testing::Values(
    ArgumentsCase{"everything", true, true, true, true, {"FW", "FR", "PW", "PR"}},
    ArgumentsCase{"configuration_only", false, false, true, false, {"NO", "NO", "PW", "NO"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The message of a missing updater in each language: its path and the system's reason.
class MissingUpdater : public UpdateFixture, public testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(MissingUpdater, IsReportedWithItsPathAndTheReason)
{
    const auto [language, message] = GetParam();
    use_language(language);
    open(ser());
    click(ser().Btn_Next);
    const std::string updater = (folders().Dir_Program / "Ser_52310_Update").string();
    prompter.expect_error(AllOf(StartsWith(std::string(message) + updater + ": "), HasSubstr("No such file or directory")));
    click(ser().Btn_Update);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompter.done(); }));
    EXPECT_EQ(ser().Pages->currentWidget(), ser().P_Options);
    EXPECT_TRUE(ser().Btn_Cancel->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Languages, MissingUpdater,
                         testing::Values(std::pair{"English", "Error! Cannot start "},
                                         std::pair{"Italiano", "Errore! Impossibile avviare "}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST_F(BootSer, TextsFollowTheLanguage)
{
    use_language("Italiano");
    EXPECT_EQ(ser().windowTitle(), "Aggiorna il dispositivo via seriale");
    // The controls are built when first needed, in the language of that moment.
    ser().ensure_built();
    EXPECT_EQ(ser().L_Steps[4]->text(), "4 - Accendere il dispositivo");
    EXPECT_EQ(ser().Btn_Update->text(), "Esegui l'aggiornamento");
    use_language("English");
    EXPECT_EQ(ser().L_Steps[0]->text(), "Follow these steps to update from RS232:");
    EXPECT_EQ(ser().CB_Read_Conf->text(), "Read Configuration After Write");
}

} // namespace
} // namespace tessaril::test
