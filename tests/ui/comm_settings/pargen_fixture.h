#pragma once
// Set Communication on a configuration folder of its own, with a scripted prompter,
// on a screen tall enough for every group.

#include "core/comm_settings/pargen_file.h"
#include "core/shell/catalogue.h"
#include "core/shell/project_folders.h"
#include "ui/comm_settings/pargen_group.h"
#include "ui/comm_settings/tfpargen.h"
#include "scripted_prompter.h"

#include "../screen_size.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace tessaril::test {

class ParGenFixture : public testing::Test {
protected:
    ParGenFixture()
        : folder_(std::filesystem::path(temp_.path().toStdString()) / "Boiler Room"),
          files_(Set_Files(folder_)),
          dialog_(std::make_unique<TFParGen>(catalogue_, files_, "DU52310", prompter_))
    {
        std::filesystem::create_directories(folder_);
    }

    TFParGen& dialog() { return *dialog_; }
    // Makes the configuration in `folder` the active one.
    void activate(const std::filesystem::path& folder) { files_ = Set_Files(folder); }
    const std::filesystem::path& pargen() const { return files_.File_ParGen; }

    // Opens the dialog as the Step 2 button does, without blocking.
    void open()
    {
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }

    // Makes `settings` the configuration's ParGen.xml.
    void write_file(const CommSettings& settings)
    {
        ASSERT_TRUE(save_comm_settings(pargen(), settings));
    }

    // Replaces the text of `edit` by typing `text` into it.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // Picks the first item of `list` whose text starts with `text`, with the arrow keys.
    static void choose(QComboBox* list, const QString& text)
    {
        const int wanted = list->findText(text, Qt::MatchStartsWith);
        ASSERT_GE(wanted, 0) << text.toStdString();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < wanted; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->currentIndex(), wanted);
    }

    static void click(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

    void press_ok() { click(dialog_->Btn_OK); }
    void press_cancel() { click(dialog_->Btn_Cancel); }

    QString text(int message) const { return QString::fromStdString(catalogue_.text(message)); }

    ScreenSize screen_{1920, 1200};
    Catalogue catalogue_;
    ScriptedPrompter prompter_;

private:
    QTemporaryDir temp_;
    std::filesystem::path folder_;
    ProjectFiles files_;
    std::unique_ptr<TFParGen> dialog_;
};

} // namespace tessaril::test
