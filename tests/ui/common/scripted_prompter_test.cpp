/*
 * Tests a prompter that answers message boxes and file questions from a script instead of showing
 * them. A test queues the boxes it expects with the expect_* calls, each with a text matcher and
 * an answer, and the code under test must then show them in that order. A box matching the head of
 * the script takes its scripted answer. Any other box records a non-fatal gtest failure naming its
 * text and gets the default the caller passed, or nullopt for a file question. Boxes still queued
 * are reported by verify() or when the prompter is destroyed, each once.
 */
#include "scripted_prompter.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

namespace tessaril::test {
namespace {

using testing::HasSubstr;
using Answer = Prompter::Answer;

// The defaults passed below differ from the scripted answers, for example No against Yes on the
// first confirmation and Cancel against No on the three-way one, so each check proves that the
// script answered.
TEST(ScriptedPrompter, AnswersTheScriptedBoxesInOrder)
{
    ScriptedPrompter prompter;
    prompter.expect_confirm("Save?", Answer::Yes);
    prompter.expect_save_file("Export", QString("/tmp/out.csv"));
    prompter.expect_warning("Continue?", Answer::No);
    prompter.expect_confirm_cancel("Keep changes?", Answer::No);
    // The error box is matched by a gmock matcher, not exact text: "Error! Project not Valid"
    // passes because it contains "not Valid".
    prompter.expect_error(HasSubstr("not Valid"));
    prompter.expect_information(QString("Not in this version"));
    prompter.expect_open_file("Open", std::nullopt);
    prompter.expect_save_typed_file("EDE", 1, Prompter::TypedFile{"/tmp/site.csv", 0});

    EXPECT_TRUE(prompter.confirm_yes_no("Save?", Answer::No));
    EXPECT_EQ(prompter.save_file("Export", "", ""), QString("/tmp/out.csv"));
    EXPECT_FALSE(prompter.warning_yes_no("Continue?", Answer::No));
    EXPECT_EQ(prompter.confirm_yes_no_cancel("Keep changes?", Answer::Cancel), Answer::No);
    prompter.error("Error! Project not Valid");
    prompter.information("Not in this version");
    EXPECT_EQ(prompter.open_file("Open", "", ""), std::nullopt);
    // Type 1 is shown selected among two types, as scripted, and the scripted path comes back with
    // type index 0, which the two offered types contain.
    EXPECT_EQ(prompter.save_typed_file("EDE", "", {"A (*.a)", "B (*.b)"}, 1),
              (Prompter::TypedFile{"/tmp/site.csv", 0}));
    // All eight entries were consumed, so the script is empty.
    EXPECT_TRUE(prompter.done());
}

// One row per kind of box: failure is a text that the single gtest failure must contain.
struct UnscriptedCase {
    const char* name;
    std::function<void(ScriptedPrompter&)> show; // shows the box and checks the safe answer
    const char* failure;
};

// gtest prints parameters through PrintTo, so a failing case is named by name instead of by the
// struct's bytes.
void PrintTo(const UnscriptedCase& c, std::ostream* os) { *os << c.name; }

const UnscriptedCase kUnscripted[] = {
    {"error", [](ScriptedPrompter& p) { p.error("Disk full"); }, "unscripted error box: \"Disk full\""},
    {"information", [](ScriptedPrompter& p) { p.information("Hint"); },
     "unscripted information box: \"Hint\""},
    {"warning", [](ScriptedPrompter& p) { EXPECT_FALSE(p.warning_yes_no("Overwrite?", Answer::No)); },
     "unscripted warning box: \"Overwrite?\""},
    {"confirm", [](ScriptedPrompter& p) { EXPECT_FALSE(p.confirm_yes_no("Delete?", Answer::No)); },
     "unscripted confirmation box: \"Delete?\""},
    {"confirm_cancel",
     [](ScriptedPrompter& p) { EXPECT_EQ(p.confirm_yes_no_cancel("Save?", Answer::Cancel), Answer::Cancel); },
     "unscripted Yes/No/Cancel box: \"Save?\""},
    {"open_file", [](ScriptedPrompter& p) { EXPECT_EQ(p.open_file("Open", "", ""), std::nullopt); },
     "unscripted open-file question: \"Open\""},
    {"save_file", [](ScriptedPrompter& p) { EXPECT_EQ(p.save_file("Save", "", ""), std::nullopt); },
     "unscripted save-file question: \"Save\""},
    {"save_typed_file",
     [](ScriptedPrompter& p) { EXPECT_EQ(p.save_typed_file("Save", "", {"A (*.a)"}, 0), std::nullopt); },
     "unscripted save-file question with file types: \"Save\""},
};

class UnscriptedBox : public testing::TestWithParam<UnscriptedCase> {};

TEST_P(UnscriptedBox, FailsTheTestNamingTheTextAndGetsTheSafeAnswer)
{
    ScriptedPrompter prompter;
    // EXPECT_NONFATAL_FAILURE needs exactly one non-fatal failure, so a failed answer check inside
    // show would add a second failure and fail this test too.
    EXPECT_NONFATAL_FAILURE(GetParam().show(prompter), GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnscriptedBox, testing::ValuesIn(kUnscripted),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptedPrompter, ABoxOtherThanTheNextScriptedOneFailsAndLeavesTheScript)
{
    ScriptedPrompter prompter;
    prompter.expect_confirm("Delete row 3?", Answer::Yes);
    // Same kind, other text: the box is unscripted, gets the default No, and the scripted entry
    // stays at the head.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(prompter.confirm_yes_no("Delete row 4?", Answer::No)),
                            "unscripted confirmation box: \"Delete row 4?\"");
    // Matching text but another kind also fails, and the failure names the kind that was expected.
    EXPECT_NONFATAL_FAILURE(prompter.error("Delete row 3?"), "is a confirmation box");
    // The entry left at the head still answers Yes over the default No.
    EXPECT_TRUE(prompter.confirm_yes_no("Delete row 3?", Answer::No));
}

TEST(ScriptedPrompter, ATypedSaveQuestionChecksTheTypeShownSelectedAndTheTypeChosen)
{
    const QStringList types = {"A (*.a)", "B (*.b)"};
    ScriptedPrompter prompter;
    prompter.expect_save_typed_file("Save", 0, std::nullopt);
    // A mismatch in the selected type does consume the entry: the next call meets the entry queued
    // after it.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(prompter.save_typed_file("Save", "", types, 1), std::nullopt),
                            "shows file type 1 selected, not 0");
    prompter.expect_save_typed_file("Save", 0, Prompter::TypedFile{"/tmp/x.b", 2});
    // Two types offered means indices 0 and 1 only, so a scripted choice of type 2 fails; this
    // entry is consumed as well, since the next failure names the save-file entry.
    EXPECT_NONFATAL_FAILURE(prompter.save_typed_file("Save", "", types, 0), "offers no file type 2 of 2");
    prompter.expect_save_file("Save", QString("/tmp/x.a"));
    // A plain save-file entry at the head does not answer a typed question, and it is left for the
    // save_file call that follows.
    EXPECT_NONFATAL_FAILURE(prompter.save_typed_file("Save", "", types, 0), "is a save-file question whose");
    EXPECT_EQ(prompter.save_file("Save", "", ""), QString("/tmp/x.a"));
}

TEST(ScriptedPrompter, AScriptedBoxNeverShownFailsWhenThePrompterGoes)
{
    // The block ends the prompter, whose destructor reports the entry never shown together with
    // its matcher.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter prompter;
            prompter.expect_error("Error! Project not Valid");
        },
        "scripted error box was never shown; its text is equal to \"Error! Project not Valid\"");
    ScriptedPrompter prompter;
    prompter.expect_information("Not in this version");
    EXPECT_NONFATAL_FAILURE(prompter.verify(), "scripted information box was never shown");
    // verify() removes what it reports, so the destructor at the end of the test reports nothing
    // again.
    EXPECT_TRUE(prompter.done()) << "verify() reports each box once";
}

} // namespace
} // namespace tessaril::test
