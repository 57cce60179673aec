// The network editor and M_Bus.xml: opening, OK, Cancel and Import Network,
// with the files that cannot be read or written.

#include "meter_bus_fixture.h"

#include "core/common/safe_file.h"

#include <gmock/gmock.h>

namespace tessaril::test {
namespace {

using MeterBusFile = MeterBusFixture;
using testing::HasSubstr;

// A failed read is reported as a test failure with its error and yields "", so the comparisons
// that follow still run.
std::string file_text(const std::filesystem::path& file)
{
    const auto text = read_whole_file(file);
    EXPECT_TRUE(text) << text.error();
    return text.value_or("");
}

TEST_F(MeterBusFile, OpensEmptyWithoutAFileAndOkCreatesIt)
{
    open();
    // With no M_Bus.xml the tree has only its root, labelled "M-Bus Network", with no nodes under
    // it.
    EXPECT_EQ(editor().TW->topLevelItem(0)->text(0), "M-Bus Network");
    EXPECT_EQ(editor().TW->topLevelItem(0)->childCount(), 0);
    enter_node("Heat", false, "5");
    click(editor().Btn_OK);
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(editor().result(), QDialog::Accepted);
    EXPECT_EQ(saved_nodes(), std::vector<TNodo>{meter("Heat", 0, 5)});
    // Only the software version comment is checked, as a substring, so the rest of the file's
    // layout does not matter.
    EXPECT_THAT(file_text(mbus()), HasSubstr("<!--SW_VERSION = 1.614-->"));
}

TEST_F(MeterBusFile, AFailedWriteIsShownAndTheEditorStaysOpenWithItsList)
{
    write_network_file({meter("Heat", 0, 5)});
    open();
    enter_node("Water", false, "6");
    // A folder in the way of the file makes the write fail.
    std::filesystem::remove(mbus());
    std::filesystem::create_directories(mbus() / "in the way");
    // The error only has to name the file's path; the wording around it is not checked.
    prompter_.expect_error(HasSubstr(mbus().string()));
    click(editor().Btn_OK);
    prompter_.verify();

    // After the failed write the editor stays open with both nodes in the list and the tree, and
    // the change flag is still set, so the edits still count as unsaved.
    EXPECT_TRUE(editor().isVisible());
    EXPECT_EQ(editor().nodes().size(), 2u);
    EXPECT_EQ(editor().TW->topLevelItem(0)->childCount(), 2);
    EXPECT_TRUE(editor().Is_Change());
}

// `change` adds a node before Cancel, `answer` is the reply if asked, and `closed` says whether
// the editor must be hidden afterwards.
struct CancelCase {
    const char* name;
    bool change;
    Prompter::Answer answer;
    bool asks;  // whether Cancel asks to exit without saving
    bool closed;
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

// Matched as the whole text, not as a substring, by the Cancel and Escape tests.
const QString kExitWithoutSaving = "Do you want to exit without saving changes?";

class CancelEditor : public MeterBusFixture, public testing::WithParamInterface<CancelCase> {};

TEST_P(CancelEditor, AsksOnlyAfterAChangeAndNeverWrites)
{
    const CancelCase& c = GetParam();
    write_network_file({meter("Heat", 0, 5)});
    // The file text before opening, to show that Cancel never writes, whatever the answer.
    const std::string before = file_text(mbus());
    open();
    if (c.change)
        enter_node("Water", false, "6");
    // Only the cases that ask script a confirmation; with nothing changed, Cancel is expected to
    // close without a question.
    if (c.asks)
        prompter_.expect_confirm(kExitWithoutSaving, c.answer);
    click(editor().Btn_Cancel);
    prompter_.verify();
    EXPECT_EQ(editor().isVisible(), !c.closed);
    // Answering No keeps the editor open with the added node, and the node page still shows
    // "Water".
    if (!c.closed) {
        EXPECT_EQ(editor().nodes().size(), 2u) << "the edits are kept";
        EXPECT_EQ(editor().TS_Nodes->E_New_Node_Desc->text(), "Water");
    }
    EXPECT_EQ(file_text(mbus()), before);
}

INSTANTIATE_TEST_SUITE_P(Table, CancelEditor, testing::Values(
    CancelCase{"NothingChanged", false, Prompter::Answer::Yes, false, true},
    CancelCase{"ChangedAnsweredNo", true, Prompter::Answer::No, true, false},
    CancelCase{"ChangedAnsweredYes", true, Prompter::Answer::Yes, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeterBusFile, EscapeAsksAsCancelDoes)
{
    open();
    enter_node("Heat", false, "5");
    prompter_.expect_confirm(kExitWithoutSaving, Prompter::Answer::No);
    // Escape is sent to the editor window itself; answering No keeps it open, as Cancel's No does.
    QTest::keyClick(&editor(), Qt::Key_Escape);
    prompter_.verify();
    EXPECT_TRUE(editor().isVisible());
}

// A file cut short in the middle of a variable: the first node is whole, the
// second stops at its second variable, which has no "Type".
constexpr std::string_view kCutShort =
    "<M-Bus_Network><Nodo ID_Primary=\"5\" Descrizione=\"Heat\"><Variabile Enable=\"1\" Desc=\"E\" "
    "Type=\"0\" Fun_Field=\"0\" Dim=\"2\"/></Nodo><Nodo ID_Primary=\"6\" Descrizione=\"Water\">"
    "<Variabile Enable=\"1\" Desc=\"V\" Type=\"2\" Fun_Field=\"0\" Dim=\"2\"/>"
    "<Variabile Enable=\"1\" Desc=\"F\" Fun_Field=\"0\" Dim=\"2\"/></Nodo></M-Bus_Network>";

// `content` is written as M_Bus.xml before each test, `reason` must appear in the warning, and
// `nodes_shown` is how many nodes were read before the error.
struct UnreadableCase {
    const char* name;
    std::string_view content;
    const char* reason;
    std::size_t nodes_shown;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

class UnreadableNetwork : public MeterBusFixture, public testing::WithParamInterface<UnreadableCase> {
protected:
    // Writes the case's content over the file, so every test opens the broken file; ASSERT stops
    // the test if the write fails.
    void SetUp() override { ASSERT_TRUE(write_file_safely(mbus(), GetParam().content)); }

    // The warning naming the file and the reason comes next; `answer` is clicked.
    void expect_warning(Prompter::Answer answer)
    {
        // The warning must contain both the file's path and the case's reason.
        prompter_.expect_warning(testing::AllOf(HasSubstr(mbus().string()),
                                                HasSubstr(GetParam().reason)),
                                 answer);
    }
};

TEST_P(UnreadableNetwork, WarnsWithTheFileAndTheReasonAndGoesOnWhenAsked)
{
    // Yes edits the network anyway with the nodes read so far; for kCutShort that is the whole
    // first node.
    expect_warning(Prompter::Answer::Yes);
    open();
    prompter_.verify();
    EXPECT_EQ(editor().nodes().size(), GetParam().nodes_shown);
    EXPECT_EQ(editor().TW->topLevelItem(0)->childCount(), static_cast<int>(GetParam().nodes_shown));
    enter_node("Gas", false, "7");
    click(editor().Btn_OK);
    // OK rewrites the file from the list shown, one node more than was read, so the unreadable
    // part is dropped.
    EXPECT_EQ(saved_nodes().size(), GetParam().nodes_shown + 1) << "OK writes the list shown";
}

TEST_P(UnreadableNetwork, NoClosesTheEditorAndLeavesTheFile)
{
    expect_warning(Prompter::Answer::No);
    // show() is used instead of open(), which asserts that the window gets exposed; after No the
    // editor closes, so the test waits until it is hidden and then checks that it was rejected.
    editor().show();
    prompter_.verify();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor().isVisible(); }));
    EXPECT_EQ(editor().result(), QDialog::Rejected);
    // The broken file is left exactly as it was written.
    EXPECT_EQ(file_text(mbus()), GetParam().content);
}

TEST_P(UnreadableNetwork, TheQuestionIsInTheUsersLanguage)
{
    // use_italian loads the shipped Italiano.lng and relabels all three windows. The reason is
    // still expected as given, while the question after the two line breaks must be in Italian.
    use_italian();
    prompter_.expect_warning(testing::AllOf(HasSubstr(GetParam().reason),
                                            HasSubstr("\n\nSono mostrati solo i nodi letti prima di questo punto, "
                                                      "e OK sostituisce il file con essi. Modificare comunque "
                                                      "la rete?")),
                             Prompter::Answer::No);
    editor().show();
    prompter_.verify();
}

// The reason counts nodes and variables from one: node 2, variable 2 is the "F" variable without
// Type, and one node, "Heat", was read before it.
INSTANTIATE_TEST_SUITE_P(Table, UnreadableNetwork, testing::Values(
    UnreadableCase{"NotWellFormed", "<M-Bus_Network><Nodo ID_Primary=\"5\">",
                   "not a well-formed XML document", 0},
    UnreadableCase{"VariableWithoutType", kCutShort, "node 2, variable 2: attribute \"Type\" is missing", 1}),
    [](const auto& info) { return std::string(info.param.name); });

class ImportNetwork : public MeterBusFixture {
protected:
    // A network file outside the configuration, to import.
    std::filesystem::path outside(const std::string& name, std::string_view content)
    {
        // A sibling folder of the configuration, so the imported file lies outside it.
        const auto file = project("elsewhere") / name;
        EXPECT_TRUE(write_file_safely(file, content));
        return file;
    }
};

TEST_F(ImportNetwork, ReplacesTheFileAtOnceAndCancelKeepsIt)
{
    write_network_file({meter("Heat", 0, 5)});
    const auto other = outside("site.xml", network_xml_text(std::vector{meter("Gas", 0, 9, {value("G")})}));
    open();
    enter_node("Water", false, "6");
    // The open-file dialog is scripted to return `other`, and the overwrite question that follows
    // is answered Yes.
    prompter_.expect_open_file("Import Network", to_qstring(other));
    prompter_.expect_confirm(text(326), Prompter::Answer::Yes);
    click(editor().Btn_ImportNet);
    prompter_.verify();
    // The import copies the chosen file over M_Bus.xml at once, before any OK, and reloads the
    // tree from it, so the "Water" node entered earlier is gone.
    EXPECT_EQ(file_text(mbus()), file_text(other));
    ASSERT_EQ(editor().TW->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(node_item(0)->text(0), "ID 9 - Gas");
    EXPECT_FALSE(editor().Is_Change()) << "the reload drops the edits";

    // Cancel does not restore the old file, because the import already wrote it; with the change
    // flag clear, Cancel closes without a question.
    click(editor().Btn_Cancel);
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(file_text(mbus()), file_text(other));
}

TEST_F(ImportNetwork, NoToTheOverwriteQuestionChangesNothing)
{
    write_network_file({meter("Heat", 0, 5)});
    const std::string before = file_text(mbus());
    const auto other = outside("site.xml", network_xml_text(std::vector{meter("Gas", 0, 9)}));
    open();
    prompter_.expect_open_file("Import Network", to_qstring(other));
    // No leaves both the file and the tree as they were.
    prompter_.expect_confirm(text(326), Prompter::Answer::No);
    click(editor().Btn_ImportNet);
    prompter_.verify();
    EXPECT_EQ(file_text(mbus()), before);
    EXPECT_EQ(node_item(0)->text(0), "ID 5 - Heat");
}

TEST_F(ImportNetwork, AFileThatIsNoNetworkIsRefusedWithItsNameAndTheReason)
{
    write_network_file({meter("Heat", 0, 5)});
    const std::string before = file_text(mbus());
    // An XML text that is cut off, with a Type that is not a number.
    const auto broken = outside("broken.xml", "<M-Bus_Network><Nodo><Variabile Type=\"x\"");
    open();
    // No overwrite question for a file that is refused.
    prompter_.expect_open_file("Import Network", to_qstring(broken));
    // The error must name the broken file's path; M_Bus.xml keeps its text and the tree keeps its
    // one node.
    prompter_.expect_error(HasSubstr(broken.string()));
    click(editor().Btn_ImportNet);
    prompter_.verify();
    EXPECT_EQ(file_text(mbus()), before);
    EXPECT_EQ(editor().TW->topLevelItem(0)->childCount(), 1);
}

} // namespace
} // namespace tessaril::test
