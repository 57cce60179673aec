// Step 4 of the main window: the broadcast distribution table opens on the active
// configuration, with the program settings and the program's row clipboard.

#include "../shell/shell_fixture.h"

#include "core/mbus_network/bdt_file.h"
#include "ui/mbus_network/tfbacnet_bdt.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace tessaril::test {
namespace {

using StepFour = ShellFixture;

TEST_F(StepFour, OpensTheTableOnTheActiveConfigurationWithTheSettings)
{
    // The active configuration holds one rule, and the settings switch on Enter moving to the next
    // field.
    make_project("Plant");
    const BdtRow rule{"Y", "10.0.0.1", "255.0.0.0", "47808", "north"};
    const auto file = projects_dir() / "Plant" / "BACnet_BDT.xml";
    ASSERT_TRUE(save_bdt_file(file, std::vector<BdtRow>{rule}));
    ProgramSettings settings;
    settings.Name_Project = "Plant";
    settings.Enable_Jump_Field_Tables = true;
    write_settings(settings);
    auto window = start();
    TFBACnet_BDT& dialog = *window->FBACnet_BDT;

    QString address;
    int row_after_enter = -1;
    WhenShown shown(&dialog, [&] {
        address = dialog.ACG->item(0, TFBACnet_BDT::kIpAddress)->text();
        dialog.ACG->setCurrentCell(0, TFBACnet_BDT::kIpAddress);
        dialog.Btn_CopyRow->click();
        dialog.ACG->setCurrentCell(9, TFBACnet_BDT::kMnemonic);
        // From the last cell (row 10, Mnemonic), Enter reaches row 0 only with the jump option, so
        // row 0 proves the settings reached the dialog.
        QTest::keyClick(dialog.ACG, Qt::Key_Return);
        row_after_enter = dialog.ACG->currentRow();
        dialog.Btn_Cancel->click();
    });
    window->Btn_BACnet_BDT_Access->click();
    ASSERT_TRUE(shown.ran());
    EXPECT_EQ(address, "10.0.0.1");
    EXPECT_EQ(row_after_enter, 0) << "Enter moves on, as the settings file asks";
    // The copy made in the dialog shows up in the window's Row_Clipboard, so the dialog works on
    // the window's clipboard.
    EXPECT_EQ(window->Row_Clipboard, (RowClipboard{"Y", "10.0.0.1", "255.0.0.0", "47808", "north"}));
}

} // namespace
} // namespace tessaril::test
