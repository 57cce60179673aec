// The network editor and M_Bus.xml: opening, OK, Cancel and Import Network,
// with the files that cannot be read or written.

#include "meter_bus_fixture.h"

#include "core/common/safe_file.h"

#include <gmock/gmock.h>

namespace tessaril::test {
namespace {

using MeterBusFile = MeterBusFixture;
using testing::HasSubstr;

std::string file_text(const std::filesystem::path& file)
{
    const auto text = read_whole_file(file);
    EXPECT_TRUE(text) << text.error();
    return text.value_or("");
}

TEST_F(MeterBusFile, OpensEmptyWithoutAFileAndOkCreatesIt)
{
    open();
    EXPECT_EQ(editor().NODE_ORIG->text(0), "M-Bus Network");
    EXPECT_EQ(editor().NODE_ORIG->childCount(), 0);
    enter_node("Heat", false, "5");
    click(editor().Btn_OK);
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(editor().result(), QDialog::Accepted);
    EXPECT_EQ(saved_nodes(), std::vector<TNodo>{meter("Heat", 0, 5)});
    EXPECT_THAT(file_text(mbus()), HasSubstr("<!--SW_VERSION = 1.614-->"));
    EXPECT_EQ(asked(), Asked{});
}

TEST_F(MeterBusFile, AFailedWriteIsShownAndTheEditorStaysOpenWithItsList)
{
    write_network_file({meter("Heat", 0, 5)});
    open();
    enter_node("Water", false, "6");
    // A folder in the way of the file makes the write fail.
    std::filesystem::remove(mbus());
    std::filesystem::create_directories(mbus() / "in the way");
    click(editor().Btn_OK);

    ASSERT_EQ(prompter_.errors().size(), 1);
    EXPECT_TRUE(prompter_.errors()[0].contains(to_qstring(mbus()))) << prompter_.errors()[0].toStdString();
    EXPECT_EQ(asked().size(), 1u);
    EXPECT_TRUE(editor().isVisible());
    EXPECT_EQ(editor().nodes().size(), 2u);
    EXPECT_EQ(editor().NODE_ORIG->childCount(), 2);
    EXPECT_TRUE(editor().Is_Change);
}

struct CancelCase {
    const char* name;
    bool change;
    Prompter::Answer answer;
    Asked asked;
    bool closed;
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

class CancelEditor : public MeterBusFixture, public testing::WithParamInterface<CancelCase> {};

TEST_P(CancelEditor, AsksOnlyAfterAChangeAndNeverWrites)
{
    const CancelCase& c = GetParam();
    write_network_file({meter("Heat", 0, 5)});
    const std::string before = file_text(mbus());
    open();
    if (c.change)
        enter_node("Water", false, "6");
    prompter_.answer(c.answer);
    click(editor().Btn_Cancel);
    EXPECT_EQ(asked(), c.asked);
    EXPECT_EQ(editor().isVisible(), !c.closed);
    if (!c.closed) {
        EXPECT_EQ(editor().nodes().size(), 2u) << "the edits are kept";
        EXPECT_EQ(editor().E_New_Node_Desc->text(), "Water");
    }
    EXPECT_EQ(file_text(mbus()), before);
}

const QString kExitWithoutSaving = "Do you want to exit without saving changes?";

INSTANTIATE_TEST_SUITE_P(Table, CancelEditor, testing::Values(
    CancelCase{"NothingChanged", false, Prompter::Answer::Yes, {}, true},
    CancelCase{"ChangedAnsweredNo", true, Prompter::Answer::No,
               {{ScriptedPrompter::Kind::Confirm, kExitWithoutSaving}}, false},
    CancelCase{"ChangedAnsweredYes", true, Prompter::Answer::Yes,
               {{ScriptedPrompter::Kind::Confirm, kExitWithoutSaving}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeterBusFile, EscapeAsksAsCancelDoes)
{
    open();
    enter_node("Heat", false, "5");
    prompter_.answer(Prompter::Answer::No);
    QTest::keyClick(&editor(), Qt::Key_Escape);
    EXPECT_EQ(asked(), (Asked{{Kind::Confirm, kExitWithoutSaving}}));
    EXPECT_TRUE(editor().isVisible());
}

// A file cut short in the middle of a variable: the first node is whole, the
// second stops at its second variable, which has no "Type".
constexpr std::string_view kCutShort =
    "<M-Bus_Network><Nodo ID_Primary=\"5\" Descrizione=\"Heat\"><Variabile Enable=\"1\" Desc=\"E\" "
    "Type=\"0\" Fun_Field=\"0\" Dim=\"2\"/></Nodo><Nodo ID_Primary=\"6\" Descrizione=\"Water\">"
    "<Variabile Enable=\"1\" Desc=\"V\" Type=\"2\" Fun_Field=\"0\" Dim=\"2\"/>"
    "<Variabile Enable=\"1\" Desc=\"F\" Fun_Field=\"0\" Dim=\"2\"/></Nodo></M-Bus_Network>";

struct UnreadableCase {
    const char* name;
    std::string_view content;
    const char* reason;
    std::size_t nodes_shown;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

class UnreadableNetwork : public MeterBusFixture, public testing::WithParamInterface<UnreadableCase> {
protected:
    void SetUp() override { ASSERT_TRUE(write_file_safely(mbus(), GetParam().content)); }

    void expect_warning()
    {
        ASSERT_EQ(asked().size(), 1u);
        EXPECT_EQ(asked()[0].first, Kind::Warning);
        EXPECT_TRUE(asked()[0].second.contains(to_qstring(mbus()))) << asked()[0].second.toStdString();
        EXPECT_TRUE(asked()[0].second.contains(GetParam().reason)) << asked()[0].second.toStdString();
    }
};

TEST_P(UnreadableNetwork, WarnsWithTheFileAndTheReasonAndGoesOnWhenAsked)
{
    prompter_.answer(Prompter::Answer::Yes);
    open();
    expect_warning();
    EXPECT_EQ(editor().nodes().size(), GetParam().nodes_shown);
    EXPECT_EQ(editor().NODE_ORIG->childCount(), static_cast<int>(GetParam().nodes_shown));
    enter_node("Gas", false, "7");
    click(editor().Btn_OK);
    EXPECT_EQ(saved_nodes().size(), GetParam().nodes_shown + 1) << "OK writes the list shown";
}

TEST_P(UnreadableNetwork, NoClosesTheEditorAndLeavesTheFile)
{
    prompter_.answer(Prompter::Answer::No);
    editor().show();
    expect_warning();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor().isVisible(); }));
    EXPECT_EQ(editor().result(), QDialog::Rejected);
    EXPECT_EQ(file_text(mbus()), GetParam().content);
}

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
    prompter_.answer_file(to_qstring(other));
    prompter_.answer(Prompter::Answer::Yes);
    click(editor().Btn_ImportNet);
    EXPECT_EQ(asked(), (Asked{{Kind::OpenFile, "Import Network"}, {Kind::Confirm, text(326)}}));
    EXPECT_EQ(file_text(mbus()), file_text(other));
    ASSERT_EQ(editor().NODE_ORIG->childCount(), 1);
    EXPECT_EQ(node_item(0)->text(0), "ID 9 - Gas");
    EXPECT_FALSE(editor().Is_Change) << "the reload drops the edits";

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
    prompter_.answer_file(to_qstring(other));
    prompter_.answer(Prompter::Answer::No);
    click(editor().Btn_ImportNet);
    EXPECT_EQ(asked().size(), 2u);
    EXPECT_EQ(file_text(mbus()), before);
    EXPECT_EQ(node_item(0)->text(0), "ID 5 - Heat");
}

TEST_F(ImportNetwork, AFileThatIsNoNetworkIsRefusedWithItsNameAndTheReason)
{
    write_network_file({meter("Heat", 0, 5)});
    const std::string before = file_text(mbus());
    const auto broken = outside("broken.xml", "<M-Bus_Network><Nodo><Variabile Type=\"x\"");
    open();
    prompter_.answer_file(to_qstring(broken));
    click(editor().Btn_ImportNet);
    ASSERT_EQ(asked().size(), 2u) << "no overwrite question for a file that is refused";
    EXPECT_EQ(asked()[1].first, Kind::Error);
    EXPECT_TRUE(asked()[1].second.contains(to_qstring(broken))) << asked()[1].second.toStdString();
    EXPECT_EQ(file_text(mbus()), before);
    EXPECT_EQ(editor().NODE_ORIG->childCount(), 1);
}

} // namespace
} // namespace tessaril::test
