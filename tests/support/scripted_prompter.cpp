/*
 * Plays back a test's script of expected message boxes and file questions in place of real
 * dialogs. Each expect_ call appends a Step to the script. Each dialog call then takes the front
 * step through take, which accepts it only when the kind matches and its ExpectedText matches the
 * shown text, and the call returns that step's answer or file. An unscripted or mismatched box
 * adds a test failure and gets a fixed fallback answer. verify, called once the code under test is
 * done, fails for every step still waiting.
 */
#include "scripted_prompter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tessaril::test {

// Writes the matcher's own description, for the failure messages of verify and is_next.
std::string ExpectedText::describe() const
{
    std::ostringstream text;
    matcher_.DescribeTo(&text);
    return text.str();
}

const char* ScriptedPrompter::name(Kind kind)
{
    switch (kind) {
    case Kind::Error: return "error box";
    case Kind::Warning: return "warning box";
    case Kind::Confirm: return "confirmation box";
    case Kind::ConfirmCancel: return "Yes/No/Cancel box";
    case Kind::Information: return "information box";
    case Kind::OpenFile: return "open-file question";
    case Kind::SaveFile: return "save-file question";
    case Kind::SaveTypedFile: return "save-file question with file types";
    }
    // Reached only for a value outside the listed kinds.
    return "box";
}

void ScriptedPrompter::add(Step step)
{
    script_.push_back(std::move(step));
}

void ScriptedPrompter::expect_error(ExpectedText text, Where where)
{
    // Error and information boxes offer no choice, so Answer::No only fills the step's answer
    // field.
    add({Kind::Error, std::move(text), Answer::No, {}, false, where});
}

void ScriptedPrompter::expect_information(ExpectedText text, Where where)
{
    add({Kind::Information, std::move(text), Answer::No, {}, false, where});
}

void ScriptedPrompter::expect_warning(ExpectedText text, Answer answer, Where where)
{
    add({Kind::Warning, std::move(text), answer, {}, false, where});
}

void ScriptedPrompter::expect_confirm(ExpectedText text, Answer answer, Where where)
{
    add({Kind::Confirm, std::move(text), answer, {}, false, where});
}

void ScriptedPrompter::expect_confirm_cancel(ExpectedText text, Answer answer, Where where)
{
    add({Kind::ConfirmCancel, std::move(text), answer, {}, false, where});
}

// An empty file scripts a question the user cancels. chosen stays false, and file_for then returns
// nothing.
void ScriptedPrompter::expect_open_file(ExpectedText title, std::optional<QString> file,
                                        Where where)
{
    add({Kind::OpenFile, std::move(title), Answer::No, file.value_or(QString()), file.has_value(),
         where});
}

void ScriptedPrompter::expect_save_file(ExpectedText title, std::optional<QString> file,
                                        Where where)
{
    add({Kind::SaveFile, std::move(title), Answer::No, file.value_or(QString()), file.has_value(),
         where});
}

void ScriptedPrompter::expect_save_typed_file(ExpectedText title, int offered,
                                              std::optional<TypedFile> chosen, Where where)
{
    // When nothing is chosen, the step still needs a file and a type, so they come from a default
    // TypedFile, and chosen records that there was none.
    const TypedFile file = chosen.value_or(TypedFile{});
    add({.kind = Kind::SaveTypedFile, .text = std::move(title), .file = file.file,
         .chosen = chosen.has_value(), .where = where, .offered = offered, .type = file.type});
}

// Each leftover step is reported at the place where the test scripted it. The script is then
// emptied, so a later verify does not report it again.
void ScriptedPrompter::verify()
{
    for (const auto& step : script_)
        ADD_FAILURE_AT(step.where.file_name(), static_cast<int>(step.where.line()))
            << "scripted " << name(step.kind) << " was never shown; its text "
            << step.text.describe();
    script_.clear();
}

bool ScriptedPrompter::is_next(Kind kind, const QString& text)
{
    // Recorded before any check, so shown_ also holds texts that were not scripted.
    shown_ << text;
    const std::string shown = text.toStdString();
    if (script_.empty()) {
        ADD_FAILURE() << "unscripted " << name(kind) << ": \"" << shown << '"';
        return false;
    }
    const Step& next = script_.front();
    if (next.kind != kind || !next.text.matches(shown)) {
        // The unexpected box leaves the script as it was, so the box the test
        // waits for can still come.
        ADD_FAILURE() << "unscripted " << name(kind) << ": \"" << shown << "\"\n"
                      << "the next scripted box (" << next.where.file_name() << ':'
                      << next.where.line() << ") is a " << name(next.kind) << " whose text "
                      << next.text.describe();
        return false;
    }
    return true;
}

std::optional<ScriptedPrompter::Step> ScriptedPrompter::take(Kind kind, const QString& text)
{
    if (!is_next(kind, text))
        return std::nullopt;
    // Only a matching step is removed. The front is moved out before pop_front, so its matcher and
    // file survive in the returned copy.
    Step step = std::move(script_.front());
    script_.pop_front();
    return step;
}

// The third argument is the answer an unscripted or mismatched box yields: No for warnings and
// confirmations, which then read as false, and Cancel for the three-way question.
Prompter::Answer ScriptedPrompter::answer_for(Kind kind, const QString& text, Answer safe)
{
    const auto step = take(kind, text);
    return step ? step->answer : safe;
}

std::optional<QString> ScriptedPrompter::file_for(Kind kind, const QString& title)
{
    const auto step = take(kind, title);
    if (!step || !step->chosen)
        return std::nullopt;
    return step->file;
}

void ScriptedPrompter::error(const QString& text)
{
    answer_for(Kind::Error, text, Answer::No);
}

bool ScriptedPrompter::warning_yes_no(const QString& text, Answer enter)
{
    // The Enter default is only recorded for the test to inspect. The answer comes from the script
    // alone.
    last_default_ = enter;
    return answer_for(Kind::Warning, text, Answer::No) == Answer::Yes;
}

bool ScriptedPrompter::confirm_yes_no(const QString& text, Answer enter)
{
    last_default_ = enter;
    return answer_for(Kind::Confirm, text, Answer::No) == Answer::Yes;
}

Prompter::Answer ScriptedPrompter::confirm_yes_no_cancel(const QString& text, Answer enter)
{
    last_default_ = enter;
    return answer_for(Kind::ConfirmCancel, text, Answer::Cancel);
}

void ScriptedPrompter::information(const QString& text)
{
    answer_for(Kind::Information, text, Answer::No);
}

// Only the title is checked against the script. The two unnamed arguments play no part.
std::optional<QString> ScriptedPrompter::open_file(const QString& title, const QString&,
                                                   const QString&)
{
    return file_for(Kind::OpenFile, title);
}

std::optional<QString> ScriptedPrompter::save_file(const QString& title, const QString&,
                                                   const QString&)
{
    return file_for(Kind::SaveFile, title);
}

std::optional<Prompter::TypedFile> ScriptedPrompter::save_typed_file(const QString& title, const QString&,
                                                                      const QStringList& types, int type)
{
    // Kept even when the question is unscripted, so a test can still check the offered list.
    offered_types_ = types;
    const auto step = take(Kind::SaveTypedFile, title);
    if (!step)
        return std::nullopt;
    const auto line = static_cast<int>(step->where.line());
    // The type shown as selected must equal the step's offered index. A mismatch fails the test,
    // but the scripted answer is still given.
    if (type != step->offered)
        ADD_FAILURE_AT(step->where.file_name(), line)
            << "the save-file question \"" << title.toStdString() << "\" shows file type " << type
            << " selected, not " << step->offered;
    if (!step->chosen)
        return std::nullopt;
    // A scripted choice outside the offered list fails the test yet is returned as it is, for
    // example type 2 when two types are offered.
    if (step->type < 0 || step->type >= types.size())
        ADD_FAILURE_AT(step->where.file_name(), line)
            << "the save-file question \"" << title.toStdString() << "\" offers no file type "
            << step->type << " of " << types.size();
    return TypedFile{step->file, step->type};
}

} // namespace tessaril::test
