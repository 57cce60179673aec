// Check Device on the compiled example project against tessaril-sim bacnet:
// every row matches; one simulated fault shows one red row; a silent device and
// a wrong address end in their error boxes; the report is saved as CSV; an
// MS/TP configuration asks for the router's address. Screenshots in English
// and Italian.

#include "../../e2e/scan_programs.h"

#include "core/bacnet/check_messages.h"
#include "core/common/safe_file.h"
#include "core/compiler/bank_compiler.h"
#include "core/shell/catalogue.h"
#include "core/shell/language_file.h"
#include "io/bacnet/device_check_worker.h"
#include "scripted_prompter.h"
#include "ui/bacnet/check_report_model.h"
#include "ui/bacnet/tfcheckdevice.h"
#include "widget_input.h"
#include "window_fit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace tessaril::test {
namespace {

namespace fs = std::filesystem;
using namespace bacnet;

// The simulator listens on this address and the tests type the same one into the window.
const QString kAddress = QStringLiteral("127.0.0.31");

class CheckDeviceWindow : public testing::Test {
protected:
    // temp_ is declared before project_, so the temporary folder exists when this initializer
    // runs; the example is copied there so compiling writes its images outside the source tree.
    CheckDeviceWindow() : project_(fs::path(temp_.path().toStdString()) / "Building")
    {
        fs::copy(fs::path(TESSARIL_SOURCE_DIR) / "examples" / "building", project_);
        EXPECT_TRUE(compiler::compile_configuration(project_).images_written());
        // catalogue_ and prompter_ are declared before window_, so they outlive the window, and
        // the prompter's final verify runs only after the window is gone.
        window_ = std::make_unique<TFCheckDevice>(catalogue_, project_, "DU52310", prompter_);
        // Each test sets Timing before a check starts; StopEndsTheCheckWithoutABox uses a larger
        // first value so the check is still running when Stop is clicked.
        window_->Timing = {100, 3};
    }

    TFCheckDevice& window() { return *window_; }

    void use_language(const char* language)
    {
        // English needs no language file: the catalogue is used as it is.
        if (std::string_view(language) == "English")
            return;
        ASSERT_TRUE(apply_language_file(catalogue_, fs::path(TESSARIL_SOURCE_DIR) / "apps" / "tessaril" / "LANGUAGE"
                                                        / (std::string(language) + ".lng")));
        // Set_Lang applies the texts of the catalogue that was just replaced.
        window_->Set_Lang();
    }

    void open()
    {
        window_->show();
        // Visibility checks and grabs depend on the window being exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    // The simulator serving the compiled images with `faults`; the window's address leads to it.
    void serve(const QStringList& faults = {})
    {
        const auto port = scan_e2e::free_udp_port(kAddress);
        // The old simulator is destroyed before the new one starts on the same address.
        simulator_.reset();
        simulator_ = std::make_unique<scan_e2e::Simulator>(
            QStringList{"bacnet", "--ip", kAddress, "--port", QString::number(port), "--bin",
                        QString::fromStdString((project_ / "bin").string())}
            + faults);
        type(window_->E_Address, kAddress);
        // Each serve picks a fresh free port and types it in, so later checks reach the new
        // simulator.
        type(window_->E_Port, QString::number(port));
    }

    // Start, then wait for the check's end.
    void check()
    {
        click(window_->Btn_Start);
        // The check runs in the background after the click; processEvents then delivers the final
        // updates to the labels and the model.
        ASSERT_TRUE(window_->checking());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->checking(); }, 30000));
        QApplication::processEvents();
    }

    std::vector<RowStatus> statuses() const
    {
        std::vector<RowStatus> all;
        for (const auto& row : window_->Report->report().rows)
            all.push_back(row.status);
        return all;
    }

    // Expected texts come from the catalogue, so they follow whatever language use_language
    // loaded.
    QString text(int message) const { return QString::fromStdString(catalogue_.text(message)); }

    QTemporaryDir temp_;
    fs::path project_;
    Catalogue catalogue_;
    ScriptedPrompter prompter_;
    std::unique_ptr<TFCheckDevice> window_;
    std::unique_ptr<scan_e2e::Simulator> simulator_;
};

class CheckDeviceRoad : public CheckDeviceWindow, public testing::WithParamInterface<const char*> {};

TEST_P(CheckDeviceRoad, EveryRowMatchesThenOneFaultShowsOneRedRow)
{
    use_language(GetParam());
    open();
    // The starting address and port come from the project's ParGen.xml.
    EXPECT_EQ(window().E_Address->text(), "192.168.10.50") << "the converter's address from ParGen.xml";
    EXPECT_EQ(window().E_Port->text(), "47808");
    EXPECT_FALSE(window().L_Router->isVisible());

    serve();
    check();
    const auto& report = window().Report->report();
    ASSERT_EQ(report.rows.size(), 31u);
    EXPECT_TRUE(report.all_match());
    EXPECT_EQ(window().L_Summary->text(), text(kMsgAllMatch));
    EXPECT_TRUE(window().Btn_SaveReport->isEnabled());
    const auto model = window().TV_Objects->model();
    EXPECT_EQ(model->data(model->index(2, 0)).toString(), text(kMsgMatches));
    EXPECT_EQ(model->data(model->index(2, 6)).toString(), "20.5 kilowatt-hours") << "the live value with its unit";
    shoot(&window(), QString("check_device_match_%1").arg(GetParam()));

    // The second serve replaces the simulator with one given a fault argument, and a second check
    // then runs against it.
    serve({"--unit", "0:4=64"});
    check();
    const auto red = CheckReportModel::status_colour(RowStatus::UnitDiffers);
    int red_rows = 0;
    // Rows are counted by comparing the background colour of column 0 with the colour for
    // UnitDiffers.
    for (int row = 0; row < model->rowCount(); ++row)
        red_rows += model->data(model->index(row, 0), Qt::BackgroundRole).value<QColor>() == red;
    EXPECT_EQ(red_rows, 1);
    EXPECT_EQ(std::ranges::count(statuses(), RowStatus::UnitDiffers), 1);
    // The summary is the message followed by the number of differing rows.
    EXPECT_EQ(window().L_Summary->text(), text(kMsgSomeDiffer) + "1");
    shoot(&window(), QString("check_device_fault_%1").arg(GetParam()));
}

// The generated test names end in the language, e.g. .../Italiano.
INSTANTIATE_TEST_SUITE_P(Languages, CheckDeviceRoad, testing::Values("English", "Italiano"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(CheckDeviceWindow, ASilentDeviceAndAWrongAddressEndInTheirBoxes)
{
    open();
    // The box is scripted before the click because the prompter must know it before it is shown;
    // the bad address is refused before any check starts.
    type(window().E_Address, "127.0.0.300");
    prompter_.expect_error(text(kMsgBadAddress));
    click(window().Btn_Start);
    EXPECT_FALSE(window().checking());

    serve({"--silent"});
    // The no-device box ends with the device number, the same 10050 that heads the saved report.
    prompter_.expect_error(text(kMsgNoDevice) + "10050");
    check();
    EXPECT_TRUE(window().Report->report().rows.empty());
    EXPECT_FALSE(window().Btn_SaveReport->isEnabled());
    EXPECT_TRUE(window().Btn_Start->isEnabled());
}

// No box is scripted, so any box shown while stopping fails the test.
TEST_F(CheckDeviceWindow, StopEndsTheCheckWithoutABox)
{
    window().Timing = {2000, 3};
    open();
    serve({"--silent"});
    click(window().Btn_Start);
    ASSERT_TRUE(window().Btn_Stop->isEnabled());
    click(window().Btn_Stop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window().checking(); }, 5000));
    EXPECT_EQ(window().L_Summary->text(), text(kMsgStopped));
}

TEST_F(CheckDeviceWindow, SavesTheReportAsCsv)
{
    open();
    serve({"--missing", "0:3"});
    check();
    // The report is saved inside the copied project, so it is removed with the temporary folder.
    const auto file = project_ / "report.csv";
    prompter_.expect_save_file(text(kMsgSaveReport), QString::fromStdString(file.string()));
    click(window().Btn_SaveReport);
    const auto csv = read_whole_file(file);
    ASSERT_TRUE(csv) << csv.error();
    // The report starts with a quoted heading whose inner quotes are doubled, ends lines with CR
    // LF and separates fields with semicolons.
    EXPECT_TRUE(csv->starts_with("\"Device 10050 \"\"Building-A MBus\"\"\"\r\nStatus;Type;Instance;")) << *csv;
    // The missing object's row leaves its value field empty.
    EXPECT_NE(csv->find("Missing;analog-input;3;HM1_Flow;;cubic-meters-per-hour;\r\n"), std::string::npos) << *csv;
    EXPECT_TRUE(csv->ends_with(text(kMsgSomeDiffer).toStdString() + "1\r\n"));
}

TEST_F(CheckDeviceWindow, AnMstpConverterIsReachedThroughARouter)
{
    // The file is rewritten after the window was built; open() comes later, and the router line
    // afterwards shows the values written here.
    ASSERT_TRUE(write_file_safely(project_ / "ParGen.xml",
                                  "<Par_Gen><BACnet_Type>1</BACnet_Type><BACnet_Ser_DEV_IDE>321</BACnet_Ser_DEV_IDE>"
                                  "<BACnet_Ser_Network>7</BACnet_Ser_Network><BACnet_Ser_ID>12</BACnet_Ser_ID>"
                                  "</Par_Gen>"));
    window().Set_Address("192.168.0.9");
    open();
    EXPECT_TRUE(window().L_Router->isVisible());
    // The router line shows the serial network and the serial ID from the file, "7 / 12".
    EXPECT_EQ(window().L_Router->text(), text(kMsgMstpRouter) + "7 / 12");
    EXPECT_EQ(window().E_Address->text(), "") << "the router's address is the user's to give";
    shoot(&window(), "check_device_mstp_English");
}

} // namespace
} // namespace tessaril::test
