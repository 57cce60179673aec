// The program's own prompter around a real file dialog: the file type offered
// first is the one selected, and the type the user picks comes back by its place
// in the list, also for a type whose name holds brackets of its own. Its message
// boxes keep to a 1366 x 768 screen however long their text grows.

#include "ui/common/qt_prompter.h"

#include "../screen_size.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tessaril {
namespace {

// Runs `act` on the dialog of type `Dialog` as soon as it is the active modal window.
template <typename Dialog = QFileDialog>
void when_dialog_shows(std::function<void(Dialog&)> act)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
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
        when_dialog_shows<QFileDialog>([&](QFileDialog& dialog) {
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
    when_dialog_shows<QFileDialog>([&](QFileDialog& dialog) {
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
    when_dialog_shows<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    QtPrompter prompter;
    EXPECT_EQ(prompter.save_typed_file("EDE", QDir::tempPath(), kTypes, 1), std::nullopt);
}

// A box of `lines` lines of notes, as each kind of box shows it.
struct LongText {
    const char* box;
    void (*show)(QtPrompter&, const QString&);
    int lines;
    bool scrolls;
};

void PrintTo(const LongText& c, std::ostream* out) { *out << c.box << " of " << c.lines << " lines"; }

class MessageBoxes : public testing::TestWithParam<LongText> {};

TEST_P(MessageBoxes, FitTheScreenAndScrollALongText)
{
    const test::ScreenSize screen(1366, 768);
    QStringList lines;
    for (int i = 0; i < GetParam().lines; ++i)
        lines << QStringLiteral("\u2022 ParGen.xml element %1: the images keep only a part of it; written: \"%1\"").arg(i);
    QRect shown;
    bool scrolled = false;
    QString text;
    when_dialog_shows<QMessageBox>([&](QMessageBox& box) {
        shown = box.frameGeometry();
        scrolled = box.findChild<QScrollArea*>() != nullptr;
        text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
        box.accept();
    });
    QtPrompter prompter;
    GetParam().show(prompter, lines.join('\n'));
    EXPECT_EQ(text, lines.join('\n'));
    EXPECT_EQ(scrolled, GetParam().scrolls);
    EXPECT_LE(shown.width(), 1366);
    EXPECT_LE(shown.height(), 768);
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxes, testing::Values(
    LongText{"Information", [](QtPrompter& p, const QString& t) { p.information(t); }, 3, false},
    LongText{"Information", [](QtPrompter& p, const QString& t) { p.information(t); }, 200, true},
    LongText{"Error", [](QtPrompter& p, const QString& t) { p.error(t); }, 200, true},
    LongText{"Question", [](QtPrompter& p, const QString& t) { EXPECT_FALSE(p.confirm_yes_no(t, Prompter::Answer::No)); },
             200, true}),
    [](const auto& info) { return std::string(info.param.box) + std::to_string(info.param.lines) + "Lines"; });

} // namespace
} // namespace tessaril
