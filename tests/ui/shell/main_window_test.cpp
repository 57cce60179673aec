// The main window's buttons: dispatch, message 18, About, the web links, closing.

#include "shell_fixture.h"

#include "ui/shell/clickable_label.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace tessaril::test {
namespace {

using MainWindow = ShellFixture;

// Every step that works on a configuration, by the button that starts it.
constexpr QPushButton* TFTessarileFirmWare::*kSteps[] = {
    &TFTessarileFirmWare::Btn_Prm_Gen,         &TFTessarileFirmWare::Btn_MBus,
    &TFTessarileFirmWare::Btn_BACnet_BDT_Access, &TFTessarileFirmWare::Btn_BACnet_EDE_File,
    &TFTessarileFirmWare::Btn_CreateBin,       &TFTessarileFirmWare::Btn_ScanDecode,
};

TEST_F(MainWindow, EveryStepWithoutAConfigurationAnswersMessage18)
{
    auto window = start();
    window->show();
    for (auto step : kSteps) {
        QPushButton* button = window.get()->*step;
        SCOPED_TRACE(button->objectName().toStdString());
        prompter.expect_error("Error! Project not Valid");
        QTest::mouseClick(button, Qt::LeftButton);
        prompter.verify();
    }
}

TEST_F(MainWindow, MessageEighteenFollowsTheLanguage)
{
    install_languages();
    ProgramSettings settings;
    settings.Language_Name = "Italiano";
    write_settings(settings);
    auto window = start();
    prompter.expect_error("Errore! Progetto non valido");
    window->Btn_MBus->click();
}

TEST_F(MainWindow, StepsNotInThisVersionSayNothingMoreThanThatWithAConfiguration)
{
    make_project("Plant");
    ProgramSettings settings;
    settings.Name_Project = "Plant";
    write_settings(settings);
    auto window = start();
    for (auto step : kSteps) {
        QPushButton* button = window.get()->*step;
        if (button->toolTip().isEmpty())
            continue;  // the step has its window
        SCOPED_TRACE(button->objectName().toStdString());
        prompter.expect_information(button->toolTip());
        button->click();
        prompter.verify();
    }
    // Nothing was created in the configuration.
    EXPECT_TRUE(fs::is_empty(projects_dir() / "Plant"));
}

TEST_F(MainWindow, InformationShowsAboutWithTheProductFacts)
{
    auto window = start();
    window->show();
    QString code;
    QString version;
    WhenShown about(window->FAbout, [&] {
        code = window->FAbout->Label9->text();
        version = window->FAbout->Label10->text();
        window->FAbout->LbButton1->click();
    });
    window->Btn_Info->click();
    EXPECT_TRUE(about.ran());
    EXPECT_FALSE(window->FAbout->isVisible());
    EXPECT_EQ(window->FAbout->windowTitle(), "About...");
    EXPECT_EQ(code, "DU52310");
    // The version About shows is the one the version check compares.
    EXPECT_EQ(version, "1.614");
}

TEST_F(MainWindow, TheMakersPageOpensFromTheMainWindowAndFromAbout)
{
    auto window = start();
    window->show();
    QTest::mouseClick(window->L_Varnel, Qt::LeftButton);
    window->FAbout->show();
    QTest::mouseClick(window->FAbout->Image2, Qt::LeftButton);
    QTest::mouseClick(window->FAbout->Label4, Qt::LeftButton);
    const QUrl page(web_base + "/HOME/default.asp?frompg=DU52310");
    EXPECT_EQ(opened, (std::vector<QUrl>{page, page, page}));
}

TEST_F(MainWindow, CloseEndsTheProgramAndSavesTheSettings)
{
    auto window = start();
    window->show();
    window->Btn_Close->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(fs::exists(settings_path()));
}

TEST_F(MainWindow, AFailedSaveAtTheEndIsReportedWithTheFile)
{
    auto window = start();
    // A folder where the settings file should be makes the write fail.
    fs::create_directories(settings_path() / "in the way");
    prompter.expect_error(testing::HasSubstr("Tessaril.xml"));
    window->close();
}

} // namespace
} // namespace tessaril::test
