#pragma once
// A Prompter for tests: records every question and answers from a script.
// A question with no scripted answer left gets the safe answer (No, Cancel, no
// file) so a forgotten answer never confirms anything.

#include "ui/common/prompter.h"

#include <QStringList>

#include <deque>
#include <variant>
#include <vector>

namespace tessaril {

class ScriptedPrompter final : public Prompter {
public:
    enum class Kind { Error, Warning, Confirm, ConfirmCancel, Information, OpenFile, SaveFile };

    struct Asked {
        Kind kind;
        QString text; // the message, or the file question's title
    };

    // Queues the answer to the next yes/no question.
    void answer(Answer a) { answers_.push_back(a); }
    // Queues the answer to the next file question; an empty text cancels it.
    void answer_file(const QString& file) { answers_.push_back(file); }

    const std::vector<Asked>& asked() const { return asked_; }
    // The texts of the error boxes shown, in order.
    QStringList errors() const;
    // Forgets what was asked.
    void clear() { asked_.clear(); }

    void error(const QString& text) override;
    bool warning_yes_no(const QString& text) override;
    bool confirm_yes_no(const QString& text) override;
    Answer confirm_yes_no_cancel(const QString& text) override;
    void information(const QString& text) override;
    std::optional<QString> open_file(const QString& title, const QString& folder,
                                     const QString& filter) override;
    std::optional<QString> save_file(const QString& title, const QString& suggested,
                                     const QString& filter) override;

private:
    Answer next_answer(Answer fallback);
    std::optional<QString> next_file();

    std::vector<Asked> asked_;
    std::deque<std::variant<Answer, QString>> answers_;
};

} // namespace tessaril
