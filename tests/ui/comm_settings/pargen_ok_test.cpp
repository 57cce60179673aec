// OK in Set Communication: values typed into the controls are checked in the
// dialog's order, a refusal shows its message and keeps the dialog and the file
// as they were, an accepted dialog writes ParGen.xml and closes.

#include "pargen_fixture.h"

#include "core/common/safe_file.h"

#include <csignal>
#include <optional>
#include <sys/resource.h>

namespace tessaril::test {
namespace {

struct OkCase {
    const char* name;
    const char* type;            // start of the "Type" item to choose
    const char* baudrate;        // MS/TP baud rate to choose, or none
    QLineEdit* TFParGen::*edit;  // the edit to type into, or none
    const char* typed;
    std::optional<int> refused;  // message of the refusal, or accepted
    std::string CommSettings::*saved; // the setting that holds the typed text
};

void PrintTo(const OkCase& c, std::ostream* os) { *os << c.name; }

using D = TFParGen;
using S = CommSettings;

const OkCase kOkCases[] = {
    {"port_10000", "BACnet/IP", nullptr, &D::E_PORT, "10000", 218, &S::BACnet_PORT},
    {"port_10001", "BACnet/IP", nullptr, &D::E_PORT, "10001", 218, &S::BACnet_PORT},
    {"port_47808", "BACnet/IP", nullptr, &D::E_PORT, "47808", std::nullopt, &S::BACnet_PORT},
    {"port_0", "BACnet/IP", nullptr, &D::E_PORT, "0", std::nullopt, &S::BACnet_PORT},
    {"device_4194303", "BACnet/IP", nullptr, &D::E_BACnet_Dev_Ide, "4194303", std::nullopt,
     &S::BACnet_DEV_IDE},
    {"device_4194304", "BACnet/IP", nullptr, &D::E_BACnet_Dev_Ide, "4194304", 220,
     &S::BACnet_DEV_IDE},
    {"device_empty", "BACnet/IP", nullptr, &D::E_BACnet_Dev_Ide, "", 220, &S::BACnet_DEV_IDE},
    {"device_hex", "BACnet/IP", nullptr, &D::E_BACnet_Dev_Ide, "0x3FFFFF", std::nullopt,
     &S::BACnet_DEV_IDE},
    {"mstp_4800", "BACnet MS/TP", "4800", nullptr, nullptr, 221, nullptr},
    {"mstp_76800", "BACnet MS/TP", "76800", nullptr, nullptr, std::nullopt, nullptr},
    {"mstp_mac_128", "BACnet MS/TP", nullptr, &D::E_BACnet_Ser_ID, "128", 222, &S::BACnet_Ser_ID},
    {"mstp_network_65534", "BACnet MS/TP", nullptr, &D::E_BACnet_Ser_Network, "65534",
     std::nullopt, &S::BACnet_Ser_Network},
    {"delay_letters", "BACnet/IP", nullptr, &D::E_CD_Mbus, "1O0", 241, &S::Meter_Req_Delay},
    {"timeout_5001", "BACnet MS/TP (", nullptr, &D::E_MBus_Ext_TimeOut, "5001", 2337,
     &S::Meter_Extention_TimeOut},
};

class ParGenOk : public ParGenFixture, public testing::WithParamInterface<OkCase> {};

TEST_P(ParGenOk, TypedValueIsCheckedThenSaved)
{
    const OkCase& c = GetParam();
    write_file(CommSettings{});
    const std::string before = read_whole_file(pargen()).value();
    open();
    choose(dialog().CB_BACnet_Type, c.type);
    if (c.baudrate)
        choose(dialog().CB_BACnet_Ser_Baud, c.baudrate);
    if (c.edit)
        type(dialog().*c.edit, c.typed);
    if (c.refused)
        prompter_.expect_error(text(*c.refused));
    press_ok();
    prompter_.verify();

    if (c.refused) {
        EXPECT_TRUE(dialog().isVisible());
        EXPECT_EQ(read_whole_file(pargen()).value(), before);
        if (c.edit) {
            EXPECT_EQ((dialog().*c.edit)->text(), c.typed) << "the value stays as typed";
        }
        return;
    }
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(dialog().result(), QDialog::Accepted);
    CommSettings saved;
    load_comm_settings(pargen(), saved);
    EXPECT_EQ(saved, dialog().settings());
    if (c.saved) {
        EXPECT_EQ(saved.*c.saved, c.typed);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, ParGenOk, testing::ValuesIn(kOkCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ParGenChecks = ParGenFixture;

TEST_F(ParGenChecks, HiddenEthernetOctetStillBlocksOkForMstp)
{
    open();
    choose(dialog().CB_BACnet_Type, "BACnet MS/TP (");
    type(dialog().E_Eth2_IP2, "300");
    choose(dialog().CB_BACnet_Type, "BACnet MS/TP");
    ASSERT_EQ(dialog().CB_BACnet_Type->currentIndex(), kBACnetMstp);
    EXPECT_FALSE(dialog().GB_Eth2->isVisible());
    prompter_.expect_error(text(1986));
    press_ok();
    prompter_.verify();
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_FALSE(std::filesystem::exists(pargen()));
}

TEST_F(ParGenChecks, GatewayOctetsCountOnlyWhileTheGatewayIsOn)
{
    open();
    click(dialog().CB_EN_GAT);
    type(dialog().E_GAT2, "abc");
    prompter_.expect_error(text(215));
    press_ok();
    prompter_.verify();
    ASSERT_TRUE(dialog().isVisible());

    click(dialog().CB_EN_GAT);
    EXPECT_FALSE(dialog().E_GAT2->isEnabled());
    press_ok();
    EXPECT_FALSE(dialog().isVisible());
    CommSettings saved;
    load_comm_settings(pargen(), saved);
    EXPECT_FALSE(saved.BACnet_EN_GAT);
    EXPECT_EQ(saved.BACnet_GAT2, "abc");
}

TEST_F(ParGenChecks, SettingsNotShownSurviveASave)
{
    CommSettings file;
    file.BACnet_EN_FDR = true;
    file.BACnet_Type = kBACnetMstpNew;
    file.Eth2_IP4 = "77";
    file.BACnet_PORT = "47809";
    write_file(file);
    open();
    EXPECT_FALSE(dialog().CB_BACnet_IP_EN_FDR->isVisibleTo(&dialog()));
    type(dialog().E_BACnet_Ser_Name_Station, "West Boiler");
    press_ok();
    ASSERT_FALSE(dialog().isVisible());
    CommSettings saved;
    load_comm_settings(pargen(), saved);
    file.BACnet_Ser_NAME_STA = "West Boiler";
    EXPECT_EQ(saved, file);
}

TEST_F(ParGenChecks, DeviceNamesTakeTheirLengthAndNoMore)
{
    open();
    const QString forty = QString(40, 'N');
    type(dialog().E_BACnet_Name_Station, forty);
    EXPECT_EQ(dialog().E_BACnet_Name_Station->text(), forty.left(32));
    choose(dialog().CB_BACnet_Type, "BACnet MS/TP");
    type(dialog().E_BACnet_Ser_Name_Station, "Mixed Case " + forty);
    EXPECT_EQ(dialog().E_BACnet_Ser_Name_Station->text(), ("Mixed Case " + forty).left(31));
}

// A device name or instance that reaches the EDE file and the device's published
// names is refused for a character that would shift a column or split a row, the
// message naming the character and the field; nothing is written.
struct BreakingCase {
    const char* name;
    const char* type;
    QLineEdit* TFParGen::*edit;
    const char* typed;
    const char* character;
    int field;
};

void PrintTo(const BreakingCase& c, std::ostream* os) { *os << c.name; }

const BreakingCase kBreakingCases[] = {
    {"ip_name_semicolon", "BACnet/IP", &D::E_BACnet_Name_Station, "Boiler;Room", "';'", 133},
    {"ip_name_carriage_return", "BACnet/IP", &D::E_BACnet_Name_Station, "Boiler\rRoom", "U+000D", 133},
    {"ip_instance_line_feed", "BACnet/IP", &D::E_BACnet_Dev_Ide, "12\n", "U+000A", 134},
    {"mstp_name_tab", "BACnet MS/TP", &D::E_BACnet_Ser_Name_Station, "West\tBoiler", "U+0009", 139},
    {"mstp_instance_semicolon", "BACnet MS/TP", &D::E_BACnet_Ser_Dev_Ide, "7;8", "';'", 1049},
    {"mstp_new_name_delete", "BACnet MS/TP (", &D::E_BACnet_Ser_Name_Station, "West\x7f", "U+007F", 139},
};

class ParGenBreakingText : public ParGenFixture, public testing::WithParamInterface<BreakingCase> {};

TEST_P(ParGenBreakingText, IsRefusedNamingTheCharacterAndTheField)
{
    const BreakingCase& c = GetParam();
    write_file(CommSettings{});
    const std::string before = read_whole_file(pargen()).value();
    open();
    choose(dialog().CB_BACnet_Type, c.type);
    // Control characters cannot be typed into a line edit; they arrive pasted.
    (dialog().*c.edit)->setText(QString::fromUtf8(c.typed));
    prompter_.expect_error(text(2540) + c.character + " (" + text(c.field) + ")");
    press_ok();
    prompter_.verify();
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(read_whole_file(pargen()).value(), before);
}

INSTANTIATE_TEST_SUITE_P(Fields, ParGenBreakingText, testing::ValuesIn(kBreakingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A save that cannot be written: the message names the file, the dialog stays
// open with the values typed and the old file is left whole.
class ParGenFailedSave : public ParGenFixture {
protected:
    // Presses OK expecting one error box that names `named`.
    void press_ok_refused(const std::filesystem::path& named)
    {
        prompter_.expect_error(testing::HasSubstr(named.filename().string()));
        press_ok();
        prompter_.verify();
        EXPECT_TRUE(dialog().isVisible());
        EXPECT_EQ(dialog().E_PORT->text(), "47809");
    }
};

TEST_F(ParGenFailedSave, FileTooLargeToWriteKeepsTheOldFile)
{
    write_file(CommSettings{});
    const std::string before = read_whole_file(pargen()).value();
    open();
    type(dialog().E_PORT, "47809");

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
    press_ok_refused(pargen());
    ::setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(read_whole_file(pargen()).value(), before);
}

TEST_F(ParGenFailedSave, ConfigurationFolderReplacedByAFile)
{
    const auto folder = pargen().parent_path();
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(write_file_safely(folder, "not a folder"));
    // ParGen.xml cannot be read through a file, and the user is told.
    prompter_.expect_warning(testing::HasSubstr(pargen().string()), Prompter::Answer::Yes);
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompter_.done(); }, 5000));
    prompter_.verify();
    type(dialog().E_PORT, "47809");
    press_ok_refused(pargen());
    EXPECT_EQ(read_whole_file(folder).value(), "not a folder");
}

} // namespace
} // namespace tessaril::test
