// The main window's buttons: dispatch, message 18, About, the report, the web links, closing.

#include "shell_fixture.h"

#include "ui/common/elided_label.h"
#include "ui/report/tfreport.h"
#include "ui/shell/clickable_label.h"

#include <QFrame>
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
    &TFTessarileFirmWare::Btn_Report,
};

// Each button in kSteps must raise exactly one message-18 error. verify runs inside the loop so a
// missing or extra box is blamed on that button.
TEST_F(MainWindow, EveryStepWithoutAConfigurationAnswersMessage18)
{
    auto window = start();
    window->show();
    for (auto step : kSteps) {
        // ->* applies the member pointer from kSteps to this window to get the button.
        QPushButton* button = window.get()->*step;
        SCOPED_TRACE(button->objectName().toStdString());
        // The English wording of message 18.
        prompter.expect_error("Error! Project not Valid");
        QTest::mouseClick(button, Qt::LeftButton);
        prompter.verify();
    }
}

TEST_F(MainWindow, MessageEighteenFollowsTheLanguage)
{
    auto window = start_in("Italiano");
    // The same message in Italian, which shows the text comes from the active language.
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
        // A step that has its own window has an empty hint. The others show their hint as an
        // information box.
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

// A configuration name, the label gtest uses for the case, and whether it should be cut to fit.
struct NameCase {
    const char* label;
    std::string name;
    bool elided;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

const NameCase kNameCases[] = {
    {"short", "Boiler Room", false},
    {"long", "Heating plant of the north building, second basement, substation 4 B and annex",
     true},
};

class ConfigurationBox : public ShellFixture, public testing::WithParamInterface<NameCase> {};

// A name wider than the box is cut with "…" and shown whole as the box's hint.
TEST_P(ConfigurationBox, ALongNameIsElidedAndWholeInTheHint)
{
    const NameCase& c = GetParam();
    make_project(c.name);
    ProgramSettings settings;
    settings.Name_Project = c.name;
    write_settings(settings);
    auto window = start();
    window->show();
    const ElidedLabel* box = window->L_Name_Conf_L2;
    const QString name = QString::fromStdString(c.name);
    EXPECT_EQ(box->full_text(), name);
    // The shown text must fit inside the label, and the label must not reach past the P_Conf
    // frame.
    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), box->contentsRect().width());
    EXPECT_LE(box->geometry().right(), window->P_Conf->contentsRect().right());
    if (c.elided) {
        EXPECT_TRUE(box->text().endsWith(QChar(0x2026))) << box->text().toStdString();
        // chopped(1) removes the "…", and what is left must be the start of the full name.
        EXPECT_TRUE(name.startsWith(box->text().chopped(1)));
        EXPECT_EQ(box->toolTip(), name);
    } else {
        EXPECT_EQ(box->text(), name);
        // An uncut name sets no hint.
        EXPECT_EQ(box->toolTip(), "");
    }
}

// Names the instances "short" and "long" after each case's label.
INSTANTIATE_TEST_SUITE_P(Names, ConfigurationBox, testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MainWindow, InformationShowsAboutWithTheProductFacts)
{
    auto window = start();
    window->show();
    QString code;
    QString version;
    // The callback reads the code and version while About is up, then presses its button. ran()
    // confirms the callback ran.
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

TEST_F(MainWindow, ReportShowsTheReportOfTheActiveConfiguration)
{
    make_project("Plant");
    // The example building's files give the report real data, such as the three meters checked
    // below.
    for (const auto& entry : fs::directory_iterator(fs::path(TESSARIL_SOURCE_DIR) / "examples" / "building"))
        fs::copy_file(entry.path(), projects_dir() / "Plant" / entry.path().filename());
    ProgramSettings settings;
    settings.Name_Project = "Plant";
    write_settings(settings);
    auto window = start();
    window->show();
    // The button text ends with U+2026 because it opens a window.
    EXPECT_EQ(window->Btn_Report->text(), "Report\u2026");
    std::vector<std::pair<std::string, std::string>> stamp;
    WhenShown report(window->FReport, [&] {
        stamp = window->FReport->document()->stamp.rows;
        window->FReport->Btn_Close->click();
    });
    window->Btn_Report->click();
    ASSERT_TRUE(report.ran());
    ASSERT_GE(stamp.size(), 4u);
    using Row = std::pair<std::string, std::string>;
    EXPECT_EQ(stamp[0], Row("Configuration", "Plant"));
    EXPECT_EQ(stamp[3], Row("Meters", "3"));
}

TEST_F(MainWindow, TheMakersPageOpensFromTheMainWindowAndFromAbout)
{
    auto window = start();
    window->show();
    QTest::mouseClick(window->L_Varnel, Qt::LeftButton);
    window->FAbout->show();
    QTest::mouseClick(window->FAbout->Image2, Qt::LeftButton);
    QTest::mouseClick(window->FAbout->Label4, Qt::LeftButton);
    // Each of the three clicks must open this same address, recorded in opened, in order.
    const QUrl page(web_base + "/HOME/default.asp?frompg=DU52310");
    EXPECT_EQ(opened, (std::vector<QUrl>{page, page, page}));
}

TEST_F(MainWindow, CloseEndsTheProgramAndSavesTheSettings)
{
    auto window = start();
    window->show();
    window->Btn_Close->click();
    EXPECT_FALSE(window->isVisible());
    // Closing writes the settings file.
    EXPECT_TRUE(fs::exists(settings_path()));
}

TEST_F(MainWindow, AFailedSaveAtTheEndIsReportedWithTheFile)
{
    auto window = start();
    // A folder where the settings file should be makes the write fail.
    fs::create_directories(settings_path() / "in the way");
    // The error only has to name the file. The rest of its text is not pinned.
    prompter.expect_error(testing::HasSubstr("Tessaril.xml"));
    window->close();
}

} // namespace
} // namespace tessaril::test
