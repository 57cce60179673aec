#pragma once
// Broadcast Distribution Table Access on a configuration folder of its own, with
// the program settings, the row clipboard and a scripted prompter.

#include "core/mbus_network/bdt_file.h"
#include "core/shell/catalogue.h"
#include "core/shell/program_settings.h"
#include "core/shell/project_folders.h"
#include "scripted_prompter.h"
#include "ui/mbus_network/tfbacnet_bdt.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tessaril::test {

class BdtFixture : public testing::Test {
protected:
    using T = TFBACnet_BDT;

    BdtFixture()
        : folder_(std::filesystem::path(temp_.path().toStdString()) / "Boiler Room"),
          files_(Set_Files(folder_)),
          dialog_(std::make_unique<TFBACnet_BDT>(catalogue_, files_, settings_, clipboard_,
                                                 "DU52310", prompter_))
    {
        std::filesystem::create_directories(folder_);
    }

    TFBACnet_BDT& dialog() { return *dialog_; }
    QTableWidget& grid() { return *dialog_->ACG; }
    const std::filesystem::path& bdt() const { return files_.File_BDT; }

    // Opens the dialog as the Step 4 button does, without blocking.
    void open()
    {
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
        dialog_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    }

    // Makes `rows` the configuration's BACnet_BDT.xml.
    void write_file(const std::vector<BdtRow>& rows) { ASSERT_TRUE(save_bdt_file(bdt(), rows)); }

    // The text of the cell in row `number` (1 to 10) and `column`.
    QString cell(int number, int column) { return grid().item(number - 1, column)->text(); }

    void select(int number, int column = T::kIpAddress)
    {
        grid().setFocus();
        grid().setCurrentCell(number - 1, column);
    }

    // Types `text` into a cell as the user does: the first key opens the cell's
    // editor, Enter closes it.
    void type_cell(int number, int column, const QString& text)
    {
        select(number, column);
        if (text.isEmpty()) {
            QTest::keyClick(&grid(), Qt::Key_F2);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        } else {
            QTest::keyClicks(&grid(), text.left(1));
        }
        for (const QChar key : text.mid(1))
            QTest::keyClicks(QApplication::focusWidget(), QString(key));
        ASSERT_NE(QApplication::focusWidget(), &grid()) << "the cell is being edited";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &grid(); }));
    }

    // Types the cells of a rule into row `number`.
    void type_row(int number, const BdtRow& row)
    {
        type_cell(number, T::kIpAddress, QString::fromStdString(row.IP_Address));
        type_cell(number, T::kSubNetMask, QString::fromStdString(row.SubNet_Mask));
        type_cell(number, T::kPort, QString::fromStdString(row.Port));
        type_cell(number, T::kMnemonic, QString::fromStdString(row.Mnemonic));
    }

    // Clicks the Enable box of row `number`.
    void click_enable(int number)
    {
        const QRect box = grid().visualRect(grid().model()->index(number - 1, T::kEnable));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {},
                          QPoint(box.left() + 12, box.center().y()));
    }

    static void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    QString text(int message) const { return QString::fromStdString(catalogue_.text(message)); }

    Catalogue catalogue_;
    ProgramSettings settings_;
    RowClipboard clipboard_;
    ScriptedPrompter prompter_;

private:
    QTemporaryDir temp_;
    std::filesystem::path folder_;
    ProjectFiles files_;
    std::unique_ptr<TFBACnet_BDT> dialog_;
};

inline BdtRow rule(std::string enable, std::string ip, std::string mask, std::string port,
                   std::string mnemonic)
{
    return {std::move(enable), std::move(ip), std::move(mask), std::move(port), std::move(mnemonic)};
}

} // namespace tessaril::test
