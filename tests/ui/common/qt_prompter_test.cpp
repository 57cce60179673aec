// The program's own prompter around a real file dialog: the file type offered
// first is the one selected, and the type the user picks comes back by its place
// in the list, also for a type whose name holds brackets of its own.

#include "ui/common/qt_prompter.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tessaril {
namespace {

// Runs `act` on the file dialog as soon as it is the active modal window.
void when_dialog_shows(std::function<void(QFileDialog&)> act)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->deleteLater();
        poll->stop();
        act(*dialog);
    });
    poll->start(0);
}

const QStringList kTypes = {"CSV (MS-DOS) (*.csv)", "CSV, standard layout (*.csv)"};

TEST(QtPrompter, SaveTypedFileSelectsTheOfferedTypeAndReturnsTheChosenOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        int offered;
        int chosen;
    };
    for (const auto [offered, chosen] : {Case{0, 1}, Case{1, 0}, Case{1, 1}}) {
        SCOPED_TRACE(testing::Message() << "offered " << offered << ", chosen " << chosen);
        QString shown;
        const QString file = dir.filePath("points.csv");
        when_dialog_shows([&](QFileDialog& dialog) {
            shown = dialog.selectedNameFilter();
            dialog.selectNameFilter(kTypes[chosen]);
            dialog.selectFile(file);
            static_cast<QDialog&>(dialog).accept(); // the button's way in, with its checks
        });
        QtPrompter prompter;
        const auto typed = prompter.save_typed_file("EDE", dir.path(), kTypes, offered);
        EXPECT_EQ(shown.toStdString(), kTypes[offered].toStdString());
        ASSERT_TRUE(typed);
        EXPECT_EQ(typed->file.toStdString(), file.toStdString());
        EXPECT_EQ(typed->type, chosen);
    }
}

// The caller asks message 21 itself: the dialog must not ask Qt's own question first.
TEST(QtPrompter, SaveTypedFileLeavesTheOverwriteQuestionToTheCaller)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("points.csv");
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    bool asks_itself = true;
    when_dialog_shows([&](QFileDialog& dialog) {
        asks_itself = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectFile(file);
        // A dialog that would ask is not accepted, so the test does not wait on its question.
        if (asks_itself)
            dialog.reject();
        else
            static_cast<QDialog&>(dialog).accept();
    });
    QtPrompter prompter;
    const auto typed = prompter.save_typed_file("EDE", dir.path(), kTypes, 0);
    EXPECT_FALSE(asks_itself);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->file.toStdString(), file.toStdString());
}

TEST(QtPrompter, ACancelledSaveDialogGivesNothing)
{
    when_dialog_shows([](QFileDialog& dialog) { dialog.reject(); });
    QtPrompter prompter;
    EXPECT_EQ(prompter.save_typed_file("EDE", QDir::tempPath(), kTypes, 1), std::nullopt);
}

} // namespace
} // namespace tessaril
