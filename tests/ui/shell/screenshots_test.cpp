// Every window of the shell in English and in Italian: its texts must fit their
// controls, and a screenshot of each is saved into the build tree to look at.

#include "shell_fixture.h"

#include "ui/shell/clickable_label.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace tessaril::test {
namespace {

const QString kShotDir = QString(TESSARIL_BINARY_DIR) + "/screenshots";

// Controls whose text is cut: a button, check box or single-line label narrower
// or lower than its text needs, or a tab bar wider than its pages.
QStringList cut_texts(QWidget* window)
{
    QStringList cut;
    const auto too_small = [](const QWidget* w) {
        const QSize need = w->sizeHint();
        return need.width() > w->width() || need.height() > w->height();
    };
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(window) && !button->text().isEmpty() && too_small(button))
            cut << button->objectName() + " \"" + button->text() + "\"";
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisibleTo(window) && !label->wordWrap() && !label->text().isEmpty()
            && too_small(label))
            cut << label->objectName() + " \"" + label->text() + "\"";
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        if (tabs->tabBar()->sizeHint().width() > tabs->width())
            cut << "tabs of " + tabs->objectName();
    return cut;
}

// Children of the main window placed by hand must not cover each other.
QStringList overlaps(QWidget* window)
{
    QStringList found;
    QList<QWidget*> placed;
    for (QObject* child : window->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w->isVisibleTo(window))
            placed << w;
    for (int i = 0; i < placed.size(); ++i)
        for (int j = i + 1; j < placed.size(); ++j)
            if (placed[i]->geometry().intersects(placed[j]->geometry()))
                found << placed[i]->objectName() + " / " + placed[j]->objectName();
    return found;
}

void shoot(QWidget* window, const QString& name)
{
    QDir().mkpath(kShotDir);
    EXPECT_TRUE(window->grab().save(kShotDir + "/" + name + ".png")) << name.toStdString();
    EXPECT_EQ(cut_texts(window), QStringList()) << name.toStdString();
}

class Screenshots : public ShellFixture, public testing::WithParamInterface<const char*> {
protected:
    Screenshots()
    {
        install_languages();
        // Seven languages: a full first page and a second one.
        for (const char* name : {"Deutsch.lng", "Español.lng", "Français.lng", "Nederlands.lng",
                                 "Polski.lng"})
            EXPECT_TRUE(write_file_safely(language_dir() / name, "STR40 = x\r\n"));
        for (const char* name : {"Boiler Room", "Office Block East", "Warehouse"})
            make_project(name);
        ProgramSettings settings;
        settings.Language_Name = GetParam();
        settings.Name_Project = "Office Block East";
        settings.Enable_Internet = true;
        settings.Enable_Update = true;
        write_settings(settings);
    }

    QString suffix() const { return QString("_") + GetParam(); }
};

TEST_P(Screenshots, MainWindow)
{
    auto window = start();
    window->show();
    EXPECT_EQ(overlaps(window.get()), QStringList());
    shoot(window.get(), "main_window" + suffix());
    // With the new-version notice in the title panel.
    window->LL_Update->show();
    EXPECT_EQ(overlaps(window.get()), QStringList());
    shoot(window.get(), "main_window_notice" + suffix());
}

TEST_P(Screenshots, MainWindowWithALongName)
{
    const std::string name = "Heating plant of the north building, second basement, substation 4 B";
    make_project(name);
    ProgramSettings settings = read_program_settings(settings_path());
    settings.Name_Project = name;
    write_settings(settings);
    auto window = start();
    window->show();
    EXPECT_EQ(overlaps(window.get()), QStringList());
    shoot(window.get(), "main_window_long_name" + suffix());
}

TEST_P(Screenshots, NewConfiguration)
{
    auto window = start();
    window->FNew_Project->show();
    window->FNew_Project->E_New_Proj->setText("Heating 2");
    shoot(window->FNew_Project, "new_configuration" + suffix());
}

TEST_P(Screenshots, OpenConfiguration)
{
    auto window = start();
    window->FOpenConf->show();
    EXPECT_EQ(window->FOpenConf->ListBox1->count(), 3);
    shoot(window->FOpenConf, "open_configuration" + suffix());
}

TEST_P(Screenshots, SoftwareOptions)
{
    auto window = start();
    TFSoftOptions& dialog = *window->FSoftOptions;
    dialog.show();
    shoot(&dialog, "software_options_language" + suffix());
    dialog.PC_Options->setCurrentWidget(dialog.TS_Con_Options);
    dialog.LL_Check_Update->setText("<a href=\"x\">" + window->state().text(52) + "</a>");
    dialog.LL_Check_Update->show();
    shoot(&dialog, "software_options_connection" + suffix());
    dialog.PC_Options->setCurrentWidget(dialog.TS_Soft_Settings);
    shoot(&dialog, "software_options_settings" + suffix());
}

TEST_P(Screenshots, About)
{
    auto window = start();
    window->FAbout->show();
    shoot(window->FAbout, "about" + suffix());
}

INSTANTIATE_TEST_SUITE_P(Languages, Screenshots, testing::Values("English", "Italiano"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace tessaril::test
