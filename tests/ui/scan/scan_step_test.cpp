// Scan & Decode from the main window: the question when the configuration has a
// network already, what the window is given, the language, and the road of a scan:
// a secondary scan of the simulated line, Save Conf., the network editor showing
// the meters, and tessaril-cli compiling the images from it.

#include "../shell/shell_fixture.h"
#include "scan_fixture.h"

#include "ui/mbus_network/meter_bus_node_page.h"
#include "ui/mbus_network/meter_bus_variable_page.h"
#include "ui/mbus_network/tfmeter_bus.h"

#include <QTreeWidget>

namespace tessaril::test {
namespace {

class ScanStep : public ShellFixture {
protected:
    // Starts the configurator on the configuration "Plant".
    std::unique_ptr<TFTessarileFirmWare> start_on_plant()
    {
        make_project("Plant");
        ProgramSettings settings;
        settings.Name_Project = "Plant";
        write_settings(settings);
        return start();
    }

    fs::path plant() const { return projects_dir() / "Plant"; }
};

TEST_F(ScanStep, AnExistingNetworkIsOnlyScannedAfterAYes)
{
    auto window = start_on_plant();
    ASSERT_TRUE(write_file_safely(plant() / "M_Bus.xml", "<M-Bus_Network/>"));
    TFScanDecode& scan = *window->FScanDecode;
    const QString question = window->state().text(1278);

    {
        prompter.expect_warning(question, Prompter::Answer::No);
        WhenShown refused(&scan, [&] { scan.reject(); });
        window->Btn_ScanDecode->click();
        prompter.verify();
        EXPECT_FALSE(refused.ran());
    }

    fs::path given;
    prompter.expect_warning(question, Prompter::Answer::Yes);
    WhenShown shown(&scan, [&] {
        given = scan.FileName_MBus;
        scan.reject();
    });
    window->Btn_ScanDecode->click();
    ASSERT_TRUE(shown.ran());
    EXPECT_EQ(given, plant() / "M_Bus.xml");
}

TEST_F(ScanStep, WithoutANetworkTheWindowOpensAtOnce)
{
    auto window = start_on_plant();
    TFScanDecode& scan = *window->FScanDecode;
    WhenShown shown(&scan, [&] { scan.reject(); });
    window->Btn_ScanDecode->click();
    EXPECT_TRUE(shown.ran());
}

TEST_F(ScanStep, TakesTheLanguageAtStartAndOnAChange)
{
    auto window = start_in("Italiano");
    TFScanDecode& scan = *window->FScanDecode;
    EXPECT_EQ(scan.windowTitle(), "Scansione & Decodifica");
    // The controls are built when first needed, in the language of that moment.
    scan.ensure_built();
    EXPECT_EQ(scan.Btn_StartScan->text(), "Avvia scansione");
    EXPECT_EQ(scan.CB_ScanBy->itemText(1), "Indirizzo secondario");
    // Abort stops the scan at once; it does not read like the Cancel of every dialog.
    EXPECT_EQ(scan.Btn_AbortScan->text(), "Interrompi scansione");

    change_language(*window, "English");
    EXPECT_EQ(scan.windowTitle(), "Scan & Decode");
    EXPECT_EQ(scan.Btn_StartScan->text(), "Start Scan");
    EXPECT_EQ(scan.CB_ScanBy->itemText(1), "Secondary Address");
}

TEST_F(ScanStep, TheRoadOfAScanEndsInCompiledImages)
{
    auto window = start_on_plant();
    fs::copy_file(fs::path(TESSARIL_CORPUS_DIR) / "mbus_network" / "road" / "ParGen.xml",
                  plant() / "ParGen.xml");
    TFScanDecode& scan = *window->FScanDecode;
    const QString address = "127.0.0.73";
    const quint16 port = scan_e2e::free_udp_port(address);
    scan_e2e::Simulator simulator(address, port, kMetersDir / "line.json",
                                  {"--line-time", "--time-scale", QString::number(kLineTimeScale)});
    scan.TR_ScanDecode->Set_Converter_Port(port);
    scan.TR_ScanDecode->Set_Time_Scale(kWorkerTimeScale);

    // The scan, as a user runs it, with the simulator's address typed over the
    // converter's address of ParGen.xml.
    std::vector<int> records; // of each meter
    WhenShown scanning(&scan, [&] {
        const QStringList octets = address.split('.');
        for (int i = 0; i < 4; ++i)
            type(std::array{scan.E_IP1, scan.E_IP2, scan.E_IP3, scan.E_IP4}[i], octets[i]);
        choose(scan.CB_ScanBy, 1);
        click(scan.Btn_StartScan);
        if (QTest::qWaitFor([&] { return scan.view() == TFScanDecode::Results; }, 60000)) {
            for (int m = 0; m < scan.VST->topLevelItemCount(); ++m)
                records.push_back(scan.VST->topLevelItem(m)->childCount());
            prompter.expect_information(testing::StartsWith(window->state().text(1330).toStdString()));
            click(scan.Btn_SaveConf);
        }
        scan.reject();
    });
    window->Btn_ScanDecode->click();
    ASSERT_TRUE(scanning.ran());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(simulator.printed("analyzer mode off"));

    // The network editor shows the meters with their records.
    TFMeter_Bus& editor = *window->FMeter_Bus;
    QStringList nodes;
    std::vector<int> variables; // of each node
    WhenShown editing(&editor, [&] {
        for (int n = 0; n < editor.TW->topLevelItem(0)->childCount(); ++n) {
            QTreeWidgetItem* node = editor.TW->topLevelItem(0)->child(n);
            node->setExpanded(true);
            nodes << node->text(0);
            variables.push_back(node->childCount());
        }
        click(editor.Btn_Cancel);
    });
    window->Btn_MBus->click();
    ASSERT_TRUE(editing.ran());
    EXPECT_EQ(nodes, (QStringList{"ID 12345678 - KAM", "ID 12349999 - SEN", "ID 55512345 - ABB"}));
    EXPECT_EQ(variables, records);

    // tessaril-cli builds the images: three meters, each reading three frames.
    const QString project = to_qstring(plant());
    const auto compiled = scan_e2e::run_program("tessaril-cli", {"compile", project});
    ASSERT_EQ(compiled.exit_code, 0) << compiled.err.toStdString();
    const auto inspected =
        scan_e2e::run_program("tessaril-cli", {"inspect", project + "/bin/bank3.bin", "--json"});
    ASSERT_EQ(inspected.exit_code, 0) << inspected.err.toStdString();
    EXPECT_EQ(inspected.out.count("\"Cut_After\": 3"), 3) << inspected.out.toStdString();
}

} // namespace
} // namespace tessaril::test
