// Step 2 of the main window: Set Communication is created with the other windows,
// follows the active configuration and the language.

#include "../shell/shell_fixture.h"

#include "core/comm_settings/pargen_file.h"
#include "ui/comm_settings/pargen_group.h"
#include "ui/comm_settings/tfpargen.h"
#include "ui/mbus_network/tfbacnet_bdt.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace tessaril::test {
namespace {

// Fixture for the main window's Step 2, built on the shell fixture's project folder, settings file
// and start helpers.
class StepTwo : public ShellFixture {
protected:
    // Starts the configurator with the configuration `name` active.
    std::unique_ptr<TFTessarileFirmWare> start_with(const std::string& name)
    {
        // The project folder and the program settings naming it are written before start(), so the
        // window comes up with `name` already the active configuration.
        make_project(name);
        ProgramSettings settings;
        settings.Name_Project = name;
        write_settings(settings);
        return start();
    }
};

TEST_F(StepTwo, OpensTheDialogOnTheActiveConfiguration)
{
    make_project("Plant");
    CommSettings file;
    file.BACnet_PORT = "47809";
    ASSERT_TRUE(save_comm_settings(projects_dir() / "Plant" / "ParGen.xml", file));
    auto window = start_with("Plant");
    TFParGen& dialog = *window->FParGen;
    QString port;
    // The callback runs once the dialog is shown. It records the port loaded from Plant's
    // ParGen.xml, then changes the instance and presses OK. ran() proves the dialog actually
    // appeared.
    WhenShown shown(&dialog, [&] {
        port = dialog.E_PORT->text();
        dialog.E_BACnet_Dev_Ide->setText("77");
        dialog.Btn_OK->click();
    });
    window->Btn_Prm_Gen->click();
    ASSERT_TRUE(shown.ran());
    EXPECT_EQ(port, "47809");
    CommSettings saved;
    load_comm_settings(projects_dir() / "Plant" / "ParGen.xml", saved);
    EXPECT_EQ(saved.BACnet_DEV_IDE, "77");
}

TEST_F(StepTwo, FollowsANewConfiguration)
{
    // Plant gets port 47900 first, so a stale value would show if the dialog kept Plant's settings
    // after the switch to Annex.
    auto window = start_with("Plant");
    WhenShown first(window->FParGen, [&] {
        window->FParGen->E_PORT->setText("47900");
        window->FParGen->Btn_OK->click();
    });
    window->Btn_Prm_Gen->click();
    ASSERT_TRUE(first.ran());

    // Annex is created through the new-project dialog, which makes it the active configuration
    // before Step 2 is pressed again.
    WhenShown named(window->FNew_Project, [&] {
        window->FNew_Project->E_New_Proj->setText("Annex");
        window->FNew_Project->Btn_OK->click();
    });
    window->Btn_New->click();
    ASSERT_TRUE(named.ran());

    QString port;
    WhenShown second(window->FParGen, [&] {
        port = window->FParGen->E_PORT->text();
        window->FParGen->Btn_OK->click();
    });
    window->Btn_Prm_Gen->click();
    ASSERT_TRUE(second.ran());
    EXPECT_EQ(port, "47808") << "the new configuration has no file yet";
    // Pressing OK on the fresh configuration writes its own ParGen.xml, not Plant's.
    EXPECT_TRUE(fs::exists(projects_dir() / "Annex" / "ParGen.xml"));
}

TEST_F(StepTwo, WindowsAreCreatedOnceInTheirOrder)
{
    auto window = start();
    QStringList dialogs;
    // children() keeps creation order, and comparing the whole list also rules out a dialog
    // created twice.
    for (QObject* child : window->children())
        if (auto* dialog = qobject_cast<QDialog*>(child))
            dialogs << dialog->objectName();
    EXPECT_EQ(dialogs, (QStringList{"FNew_Project", "FOpenConf", "FAbout", "FBootTCP", "FParGen",
                                    "FMeter_Bus", "FNewIDNode", "FBACnet_Eng_Unit", "FBootSer",
                                    "FSoftOptions", "FScanDecode", "FBACnet_BDT",
                                    "FCheckDevice", "FReport"}));
}

TEST_F(StepTwo, TakesTheLanguageAtStartAndOnAChange)
{
    auto window = start_in("Italiano");
    EXPECT_EQ(window->FParGen->windowTitle(), "Imposta Comunicazione");
    // The controls are built when first needed, in the language of that moment.
    window->FParGen->ensure_built();
    EXPECT_EQ(window->FParGen->GB_MBus->Btn_Collapse->toolTip(), "Comprimi");

    // The switch must reach the title, the already built collapse button and another dialog,
    // FBACnet_BDT, without a restart.
    change_language(*window, "English");
    EXPECT_EQ(window->FParGen->windowTitle(), "Set Communication");
    EXPECT_EQ(window->FParGen->GB_MBus->Btn_Collapse->toolTip(), "Collapse");
    EXPECT_EQ(window->FBACnet_BDT->windowTitle(), "Broadcast Distribution Table Access");
}

} // namespace
} // namespace tessaril::test
