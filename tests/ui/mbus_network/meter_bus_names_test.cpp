// The network editor and the names the device and the EDE file publish: a
// description that would break an EDE column is refused naming its field, a name
// spelt differently by the device and the EDE file is kept only after Yes, and
// OK reports what the whole network would publish wrongly.

#include "meter_bus_fixture.h"

#include "core/common/safe_file.h"

#include <gmock/gmock.h>

namespace tessaril::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;

// Page chooses where the description is typed: the node page adds a new node, and the variable
// page adds a variable to the node selected first.
enum class Page { Node, Variable };

// EntryCase is one row of the table: a description entered on one page, the messages it must
// raise, and whether it ends up added. A field left null raises no message of its kind.
struct EntryCase {
    const char* name;
    Page page;
    QString description;
    bool node_state = false;        // the node publishes a node-state object
    const char* refusal = nullptr;  // the error shown, when refused
    const char* device = nullptr;   // the warning's two forms, when asked
    const char* ede = nullptr;
    // The answer given to the keep-this-name warning; it is used only when device is set.
    Prompter::Answer answer = Prompter::Answer::No;
    // Whether the entry must be added and the editor marked as changed.
    bool taken = false;
    const char* cut = nullptr;      // the refusal of a name the device would cut at a zero byte: its form there
};

// PrintTo lets gtest show each row by its name instead of dumping its fields.
void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.name; }

class DescriptionOnEntry : public MeterBusFixture, public testing::WithParamInterface<EntryCase> {};

TEST_P(DescriptionOnEntry, IsRefusedOrQuestionedByTheRulesOfPublishedNames)
{
    const EntryCase& c = GetParam();
    // The network starts with one node at primary address 5 holding one variable, so on either
    // page one entry already exists before the click.
    write_network_file({meter("Heat", 0, 5, {value("Energy")})});
    open();
    // Expectations are registered before the click because the prompter answers the dialogs while
    // the click runs; a message not expected, or one expected and not shown, fails verify.
    if (c.refusal)
        prompter_.expect_error(std::string("Error! The field \"Description\" holds a character that breaks the "
                                           "columns of the EDE file: ")
                               + c.refusal);
    if (c.cut)
        prompter_.expect_error(AllOf(HasSubstr("zero byte"), HasSubstr(std::string("\"") + c.cut + "\"")));
    if (c.device)
        prompter_.expect_warning(AllOf(HasSubstr(std::string("the device publishes \"") + c.device + "\""),
                                       HasSubstr(std::string("the EDE file writes \"") + c.ede + "\""),
                                       HasSubstr("Do you want to keep this name?")),
                                 c.answer);
    // The node-state box is set before the click because it decides whether the node's name is
    // published: the rows PublishedNodeOutsideLatin1 and UnpublishedNodeOutsideLatin1 differ only
    // in it and end differently. Address 6 keeps the new node clear of the existing node at 5.
    if (c.page == Page::Node) {
        set_checked(editor().TS_Nodes->CB_Node_State, c.node_state);
        editor().TS_Nodes->E_New_Node_Desc->setText(c.description);
        type(editor().TS_Nodes->E_New_Node_ID_Pri, "6");
        click(editor().TS_Nodes->btn_Add_Node);
    } else {
        // Selecting node 0 makes the variable button add to that node.
        select_node(0);
        editor().TS_Variables->E_New_Var_Desc->setText(c.description);
        click(editor().TS_Variables->btn_Add_Var);
    }
    prompter_.verify();
    // Entries beyond the starting one: in Latin1Accepted node 0 ends with two variables, so added
    // is 1.
    const std::size_t added = c.page == Page::Node ? editor().nodes().size() - 1
                                                   : editor().nodes()[0].Var_List.size() - 1;
    EXPECT_EQ(added, c.taken ? 1u : 0u);
    // A refusal or a No must leave the editor unchanged, so Is_Change follows taken.
    EXPECT_EQ(editor().Is_Change(), c.taken);
}

// Separators and control characters are refused with an error naming the character. Text outside
// ISO 8859-1 is questioned with both of its forms and kept only after Yes, unless the node is
// unpublished. A name the device would cut is refused with the zero-byte error, and Latin-1 text
// passes without a message.
INSTANTIATE_TEST_SUITE_P(Table, DescriptionOnEntry, testing::Values(
    EntryCase{"NodeSeparator", Page::Node, "semi;colon", false, "';'"},
    EntryCase{"VariableSeparator", Page::Variable, "Flow;Return", false, "';'"},
    EntryCase{"VariableControlCharacter", Page::Variable, QString("Flow") + QChar(0x1F), false, "U+001F"},
    EntryCase{"NodeControlCharacterUnpublished", Page::Node, QString("Heat") + QChar(0x7F), false, "U+007F"},
    EntryCase{"VariableOutsideLatin1Refused", Page::Variable, QString::fromUtf8("€uro"), false, nullptr,
              "¬uro", "€uro", Prompter::Answer::No, false},
    EntryCase{"VariableOutsideLatin1Kept", Page::Variable, QString::fromUtf8("€uro"), false, nullptr,
              "¬uro", "€uro", Prompter::Answer::Yes, true},
    EntryCase{"PublishedNodeOutsideLatin1", Page::Node, QString::fromUtf8("Котёл"), true, nullptr,
              "␚>BQ;", "?????", Prompter::Answer::No, false},
    EntryCase{"UnpublishedNodeOutsideLatin1", Page::Node, QString::fromUtf8("€uro"), false, nullptr, nullptr,
              nullptr, Prompter::Answer::No, true},
    EntryCase{"VariableCutByTheDevice", Page::Variable, QString::fromUtf8("Ābc"), false, nullptr, nullptr, nullptr,
              Prompter::Answer::No, false, ""},
    EntryCase{"Latin1Accepted", Page::Variable, QString::fromUtf8("Kälte µ°"), false, nullptr, nullptr, nullptr,
              Prompter::Answer::No, true}),
    [](const auto& info) { return std::string(info.param.name); });

using MeterBusNames = MeterBusFixture;

// One error lists every description that breaks a column, each numbered from 1 within its node or
// list. The editor stays open and the file on disk is left unchanged.
TEST_F(MeterBusNames, OkRefusesDescriptionsThatBreakTheEdeFileNamingEach)
{
    // The two faults sit in different objects, so both must appear in the single message; the CR
    // LF is shown as visible symbols, and U+000D is named as the breaking character.
    TNodo heat = meter("Heat;1", 0, 5, {value("Energy"), value("Flow\r\nReturn")});
    write_network_file({heat});
    // A snapshot of the file's bytes, compared after the click to prove that OK wrote nothing.
    const auto before = read_whole_file(mbus());
    open();
    prompter_.expect_error(AllOf(HasSubstr("node 1 \"Heat;1\": Error! This text holds a character that breaks "
                                           "the columns of the EDE file: ';'"),
                                 HasSubstr("variable 2 \"Flow␍␊Return\": Error! This text holds a character "
                                           "that breaks the columns of the EDE file: U+000D"),
                                 HasSubstr("Correct these descriptions before saving the network.")));
    click(editor().Btn_OK);
    prompter_.verify();
    EXPECT_TRUE(editor().isVisible());
    EXPECT_EQ(read_whole_file(mbus()), before);
}

// OkQuestionCase holds the answer to the question OK asks and whether the network must then be
// written.
struct OkQuestionCase {
    const char* name;
    Prompter::Answer answer;
    bool written;
};

void PrintTo(const OkQuestionCase& c, std::ostream* out) { *out << c.name; }

class OkWithDoubtfulNames : public MeterBusFixture, public testing::WithParamInterface<OkQuestionCase> {};

TEST_P(OkWithDoubtfulNames, ListsEveryNameAndSavesOnlyAfterYes)
{
    // Two nodes share the variable name "Energy" and one variable is outside Latin-1. The u8
    // literal is cast because in C++20 it has the type char8_t.
    write_network_file({meter("Heat", 0, 5, {value("Energy"), value(reinterpret_cast<const char*>(u8"€uro"))}),
                        meter("Water", 0, 6, {value("Energy")})});
    open();
    // Node Gas is added in the editor: three saved nodes show that the edited network was written,
    // and two that the file still holds what write_network_file put there.
    enter_node("Gas", false, "7");
    // The duplicate name and the Latin-1 warning are listed in one question, so Yes saves even
    // with the error present.
    prompter_.expect_warning(AllOf(HasSubstr("node 2 \"Water\" variable 1 \"Energy\": Error! Object names must "
                                             "be unique in the device. This name is already used by \"Energy\""),
                                   HasSubstr("node 1 \"Heat\" variable 2 \"€uro\": Warning! The name holds "
                                             "characters outside ISO 8859-1: the device publishes \"¬uro\""),
                                   HasSubstr("Do you want to save the network anyway?")),
                             GetParam().answer);
    click(editor().Btn_OK);
    prompter_.verify();
    // The editor closes only when the network was saved.
    EXPECT_EQ(editor().isVisible(), !GetParam().written);
    EXPECT_EQ(saved_nodes().size(), GetParam().written ? 3u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Table, OkWithDoubtfulNames, testing::Values(
    OkQuestionCase{"No", Prompter::Answer::No, false},
    OkQuestionCase{"Yes", Prompter::Answer::Yes, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaril::test
