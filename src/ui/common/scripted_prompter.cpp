/*
 * A test Prompter that records every question in asked_ and answers from the answers_ queue, front
 * first. Yes/no questions take the next queued Answer, and file questions take the next queued
 * file name. When the queue is empty, or its front entry is of the other kind, that entry stays
 * queued and the caller gets a fallback. Errors and information are only recorded.
 */
#include "ui/common/scripted_prompter.h"

namespace tessaril {

QStringList ScriptedPrompter::errors() const
{
    QStringList texts;
    for (const auto& a : asked_)
        if (a.kind == Kind::Error)
            texts << a.text;
    return texts;
}

Prompter::Answer ScriptedPrompter::next_answer(Answer fallback)
{
    // Ask errors() for the recorded error texts. A front entry of the other kind is left in place,
    // so a later question of its kind can still take it.
    if (answers_.empty() || !std::holds_alternative<Answer>(answers_.front()))
        return fallback;
    const auto a = std::get<Answer>(answers_.front());
    answers_.pop_front();
    return a;
}

std::optional<QString> ScriptedPrompter::next_file()
{
    if (answers_.empty() || !std::holds_alternative<QString>(answers_.front()))
        return std::nullopt;
    const auto file = std::get<QString>(answers_.front());
    answers_.pop_front();
    // A queued empty name stands for a cancelled file dialog.
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

void ScriptedPrompter::error(const QString& text)
{
    asked_.push_back({Kind::Error, text});
}

bool ScriptedPrompter::warning_yes_no(const QString& text)
{
    asked_.push_back({Kind::Warning, text});
    // An empty or mismatched queue answers No.
    return next_answer(Answer::No) == Answer::Yes;
}

bool ScriptedPrompter::confirm_yes_no(const QString& text)
{
    asked_.push_back({Kind::Confirm, text});
    return next_answer(Answer::No) == Answer::Yes;
}

Prompter::Answer ScriptedPrompter::confirm_yes_no_cancel(const QString& text)
{
    asked_.push_back({Kind::ConfirmCancel, text});
    // An empty or mismatched queue answers Cancel.
    return next_answer(Answer::Cancel);
}

void ScriptedPrompter::information(const QString& text)
{
    asked_.push_back({Kind::Information, text});
}

std::optional<QString> ScriptedPrompter::open_file(const QString& title, const QString&,
                                                   const QString&)
{
    // Only the title is recorded; the folder and filter are ignored.
    asked_.push_back({Kind::OpenFile, title});
    return next_file();
}

std::optional<QString> ScriptedPrompter::save_file(const QString& title, const QString&,
                                                   const QString&)
{
    asked_.push_back({Kind::SaveFile, title});
    return next_file();
}

} // namespace tessaril
