#pragma once
// A Prompter for window tests. The test scripts every box it expects, in the
// order the window shows them, with the answer to give. A box that is not the
// next scripted one fails the running test with the box's text and gets the
// safe answer (No, Cancel, no file); a scripted box that was never shown fails
// the test when verify() runs or the prompter is destroyed.

#include "ui/common/prompter.h"

#include <QString>
#include <QStringList>

#include <gmock/gmock.h>

#include <concepts>
#include <deque>
#include <optional>
#include <source_location>
#include <string>

namespace tessaril::test {

// The text a scripted box must show: exactly the text given, or whatever a
// GoogleTest matcher on std::string accepts (HasSubstr, StartsWith, AllOf...).
class ExpectedText {
public:
    ExpectedText(const char* exact) : matcher_(testing::Eq(std::string(exact))) {}
    ExpectedText(const QString& exact) : matcher_(testing::Eq(exact.toStdString())) {}
    template <class M>
        requires(!std::convertible_to<M, QString>)
    ExpectedText(M matcher) : matcher_(testing::MatcherCast<const std::string&>(matcher))
    {
    }

    bool matches(const std::string& text) const { return matcher_.Matches(text); }
    std::string describe() const;

private:
    testing::Matcher<const std::string&> matcher_;
};

class ScriptedPrompter final : public Prompter {
public:
    using Where = std::source_location;

    ScriptedPrompter() = default;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;
    ~ScriptedPrompter() override { verify(); }

    // An error box showing `text` comes next.
    void expect_error(ExpectedText text, Where where = Where::current());
    // An information box showing `text` comes next.
    void expect_information(ExpectedText text, Where where = Where::current());
    // A warning box with Yes and No showing `text` comes next; `answer` is clicked.
    void expect_warning(ExpectedText text, Answer answer, Where where = Where::current());
    // A confirmation with Yes and No showing `text` comes next; `answer` is clicked.
    void expect_confirm(ExpectedText text, Answer answer, Where where = Where::current());
    // A confirmation with Yes, No and Cancel showing `text` comes next.
    void expect_confirm_cancel(ExpectedText text, Answer answer, Where where = Where::current());
    // An open-file question titled `title` comes next; `file` is chosen, nothing cancels.
    void expect_open_file(ExpectedText title, std::optional<QString> file,
                          Where where = Where::current());
    // A save-file question titled `title` comes next; `file` is chosen, nothing cancels.
    void expect_save_file(ExpectedText title, std::optional<QString> file,
                          Where where = Where::current());
    // A save-file question titled `title` offering file types, type number
    // `offered` selected, comes next; `chosen` is the file and type chosen,
    // nothing cancels.
    void expect_save_typed_file(ExpectedText title, int offered, std::optional<TypedFile> chosen,
                                Where where = Where::current());

    // The file types the last save-file question offered, in order.
    const QStringList& offered_file_types() const { return offered_types_; }

    // Fails the test for each scripted box not shown yet, and forgets them.
    void verify();
    // Whether every scripted box has been shown.
    bool done() const { return script_.empty(); }
    // The default button (Enter's answer) of the last question box shown.
    std::optional<Answer> last_default() const { return last_default_; }
    // The texts of every box and the titles of every file question shown, in order,
    // scripted or not.
    const QStringList& shown() const { return shown_; }

    void error(const QString& text) override;
    bool warning_yes_no(const QString& text, Answer enter) override;
    bool confirm_yes_no(const QString& text, Answer enter) override;
    Answer confirm_yes_no_cancel(const QString& text, Answer enter) override;
    void information(const QString& text) override;
    std::optional<QString> open_file(const QString& title, const QString& folder,
                                     const QString& filter) override;
    std::optional<QString> save_file(const QString& title, const QString& suggested,
                                     const QString& filter) override;
    std::optional<TypedFile> save_typed_file(const QString& title, const QString& suggested,
                                             const QStringList& types, int type) override;

private:
    enum class Kind { Error, Warning, Confirm, ConfirmCancel, Information, OpenFile, SaveFile, SaveTypedFile };

    struct Step {
        Kind kind;
        ExpectedText text;
        Answer answer = Answer::No;
        QString file;        // the file chosen in a file question
        bool chosen = false; // false: the file question is cancelled
        Where where;
        int offered = 0; // the file type a typed question must show selected
        int type = 0;    // the file type chosen in it
    };

    static const char* name(Kind kind);
    void add(Step step);
    // Whether a box of `kind` showing `text` is the next scripted one; fails the
    // test when it is not.
    bool is_next(Kind kind, const QString& text);
    // The scripted answer to the box, taken off the script, or `safe`.
    Answer answer_for(Kind kind, const QString& text, Answer safe);
    // The scripted file of the question, taken off the script, or nothing.
    std::optional<QString> file_for(Kind kind, const QString& title);
    // The next scripted box when it is a box of `kind` showing `text`, taken off
    // the script; nothing, and the test fails, when it is not.
    std::optional<Step> take(Kind kind, const QString& text);

    std::deque<Step> script_;
    std::optional<Answer> last_default_;
    QStringList offered_types_;
    QStringList shown_;
};

} // namespace tessaril::test
