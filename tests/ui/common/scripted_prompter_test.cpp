#include "ui/common/scripted_prompter.h"

#include <gtest/gtest.h>

namespace tessaril {
namespace {

TEST(ScriptedPrompter, AnswersInOrderAndRecordsEveryQuestion)
{
    ScriptedPrompter prompter;
    prompter.answer(Prompter::Answer::Yes);
    prompter.answer_file("/tmp/out.csv");
    prompter.answer(Prompter::Answer::No);

    EXPECT_TRUE(prompter.confirm_yes_no("Save?"));
    EXPECT_EQ(prompter.save_file("Export", "", ""), QString("/tmp/out.csv"));
    EXPECT_FALSE(prompter.warning_yes_no("Continue?"));
    prompter.error("Error! Project not Valid");

    ASSERT_EQ(prompter.asked().size(), 4u);
    EXPECT_EQ(prompter.asked()[1].kind, ScriptedPrompter::Kind::SaveFile);
    EXPECT_EQ(prompter.errors(), QStringList{"Error! Project not Valid"});
}

TEST(ScriptedPrompter, UnscriptedQuestionsGetTheSafeAnswer)
{
    ScriptedPrompter prompter;
    EXPECT_FALSE(prompter.confirm_yes_no("Delete?"));
    EXPECT_FALSE(prompter.warning_yes_no("Overwrite?"));
    EXPECT_EQ(prompter.confirm_yes_no_cancel("Save changes?"), Prompter::Answer::Cancel);
    EXPECT_EQ(prompter.open_file("Open", "", ""), std::nullopt);
    prompter.answer_file("");
    EXPECT_EQ(prompter.save_file("Save", "", ""), std::nullopt);
}

TEST(ScriptedPrompter, AFileAnswerIsNotTakenForAYesNoAnswer)
{
    ScriptedPrompter prompter;
    prompter.answer_file("/tmp/a");
    EXPECT_FALSE(prompter.confirm_yes_no("Sure?"));
    EXPECT_EQ(prompter.open_file("Open", "", ""), QString("/tmp/a"));
}

} // namespace
} // namespace tessaril
