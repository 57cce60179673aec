// Update by serial: the port list, Next, and Update starting the serial updater
// with its command line.

#include "update_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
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

// One box at a time, so that a box read into the wrong switch shows.
INSTANTIATE_TEST_SUITE_P(Table, SerialArguments, testing::Values(
    ArgumentsCase{"everything", true, true, true, true, {"FW", "FR", "PW", "PR"}},
    ArgumentsCase{"configuration_only", false, false, true, false, {"NO", "NO", "PW", "NO"}},
    ArgumentsCase{"firmware_only", true, false, false, false, {"FW", "NO", "NO", "NO"}},
    ArgumentsCase{"firmware_read_only", false, true, false, false, {"NO", "FR", "NO", "NO"}},
    ArgumentsCase{"configuration_read_only", false, false, false, true, {"NO", "NO", "NO", "PR"}},
    ArgumentsCase{"firmware_with_read", true, true, false, false, {"FW", "FR", "NO", "NO"}},
    ArgumentsCase{"all_but_firmware_read", true, false, true, true, {"FW", "NO", "PW", "PR"}}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Typed { PseudoTerminal, LinkToPseudoTerminal, Missing, MissingName, PlainFile, Folder, NotATerminal };

struct TypedPortCase {
    const char* name;
    Typed typed;
    bool accepted;
    const char* reason;  // the system's reason after the path, or none
};

void PrintTo(const TypedPortCase& c, std::ostream* out) { *out << c.name; }

class TypedPort : public UpdateFixture, public testing::WithParamInterface<TypedPortCase> {
protected:
    // The text typed for the case, made real where it must exist.
    QString typed_port(Typed typed)
    {
        switch (typed) {
        case Typed::PseudoTerminal: return terminal_.path();
        case Typed::LinkToPseudoTerminal: {
            const QString link = scratch_.filePath("ttyVIRTUAL0");
            EXPECT_TRUE(QFile::link(terminal_.path(), link));
            return link;
        }
        case Typed::Missing: return scratch_.filePath("ttyNONE");
        case Typed::MissingName: return "ttyTESSARILNONE";
        case Typed::PlainFile: {
            const QString file = scratch_.filePath("port.txt");
            EXPECT_TRUE(write_file_safely(to_path(file), "not a port"));
            return file;
        }
        case Typed::Folder: return scratch_.path();
        case Typed::NotATerminal: return "/dev/null";
        }
        return {};
    }

    PseudoTerminal terminal_;
    QTemporaryDir scratch_;
};

// A port typed into the list's box is taken once Next finds it to be a serial
// port, and the updater then gets its path; anything else is refused naming it.
TEST_P(TypedPort, NextTakesASerialPortAndRefusesAnythingElse)
{
    const auto& c = GetParam();
    ASSERT_FALSE(terminal_.path().isEmpty());
    open(ser());
    const QString port = typed_port(c.typed);
    type_port(port);
    const QString device = c.typed == Typed::MissingName ? "/dev/" + port : port;
    if (!c.accepted) {
        QString message = "Error! This is not a serial port: " + device;
        if (c.reason)
            message += QString("\n\n") + c.reason;
        prompter.expect_error(message);
    }
    click(ser().Btn_Next);
    prompter.verify();
    if (!c.accepted) {
        EXPECT_EQ(ser().Pages->currentWidget(), ser().P_Steps);
        EXPECT_EQ(ser().CB_Com->currentText(), port) << "the text stays as typed";
        return;
    }
    ASSERT_EQ(ser().Pages->currentWidget(), ser().P_Options);
    install_updater("Ser_52310_Update");
    click(ser().Btn_Update);
    wait_for_updater(ser());
    ASSERT_FALSE(recorded_arguments().isEmpty());
    EXPECT_EQ(recorded_arguments().front(), port);
}

INSTANTIATE_TEST_SUITE_P(Table, TypedPort, testing::Values(
    TypedPortCase{"pseudo_terminal", Typed::PseudoTerminal, true, nullptr},
    TypedPortCase{"link_to_pseudo_terminal", Typed::LinkToPseudoTerminal, true, nullptr},
    TypedPortCase{"missing_path", Typed::Missing, false, "No such file or directory"},
    TypedPortCase{"missing_name", Typed::MissingName, false, "No such file or directory"},
    TypedPortCase{"plain_file", Typed::PlainFile, false, nullptr},
    TypedPortCase{"folder", Typed::Folder, false, nullptr},
    TypedPortCase{"not_a_terminal", Typed::NotATerminal, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A port picked from the list is not asked again: the list holds ports found.
TEST_F(BootSer, AListedPortIsTakenAsItIs)
{
    ports = {"ttyTESSARILLISTED"};
    open(ser());
    click(ser().Btn_Next);
    EXPECT_EQ(ser().Pages->currentWidget(), ser().P_Options);
}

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
                         testing::Values(std::pair{"English", "Error! The updater cannot be started.\n\n"},
                                         std::pair{"Italiano", "Errore! Il programma di aggiornamento non può essere avviato.\n\n"}),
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
