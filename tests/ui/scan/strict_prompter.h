/*
 * A test prompter that answers message boxes from a queue of expectations, each a kind of box, a
 * matcher on its text and the answer to give. The expect_ methods append to the queue, and each
 * box the code under test shows must match the entry at the front or the test fails. Leftover
 * entries are reported by verify, which the destructor also calls. Plain yes/no questions and file
 * dialogs are never expected, so any of them fails the test.
 */
#pragma once
// A prompter that fails the test on any box it was not told to expect, in order,
// and on an expected box that never came.

#include "ui/common/prompter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>

namespace tessaril::test {

class StrictPrompter final : public Prompter {
public:
    // Tells which override may use an entry: warning_yes_no uses Warning entries and
    // confirm_yes_no_cancel uses ConfirmCancel entries.
    enum class Kind { Error, Information, Warning, ConfirmCancel };

    // verify empties the queue, so a test that already called it gets no second report here.
    ~StrictPrompter() override { verify(); }

    // The text becomes a gmock matcher built from a std::string, which matches by equality.
    void expect_error(const QString& text) { expect_error(text.toStdString()); }
    void expect_information(const QString& text) { expect_information(text.toStdString()); }
    void expect_warning(const QString& text, Answer a) { expect_warning(text.toStdString(), a); }
    void expect_confirm_cancel(const QString& text, Answer a)
    {
        expect_confirm_cancel(text.toStdString(), a);
    }
    // Error and information boxes return nothing, so the Yes stored here is never read.
    void expect_error(testing::Matcher<std::string> text) { push(Kind::Error, text, Answer::Yes); }
    void expect_information(testing::Matcher<std::string> text)
    {
        push(Kind::Information, text, Answer::Yes);
    }
    void expect_warning(testing::Matcher<std::string> text, Answer a) { push(Kind::Warning, text, a); }
    void expect_confirm_cancel(testing::Matcher<std::string> text, Answer a)
    {
        push(Kind::ConfirmCancel, text, a);
    }

    void verify()
    {
        for (const auto& e : expected_)
            ADD_FAILURE() << "an expected box never came: " << testing::DescribeMatcher<std::string>(e.text);
        expected_.clear();
    }

    void error(const QString& text) override { take(Kind::Error, text); }
    // Gives true only when the expected answer is Yes; No and Cancel both give false.
    bool warning_yes_no(const QString& text) override { return take(Kind::Warning, text) == Answer::Yes; }
    // No expect_ method queues this kind, so every call fails and answers false.
    bool confirm_yes_no(const QString& text) override
    {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    Answer confirm_yes_no_cancel(const QString& text) override { return take(Kind::ConfirmCancel, text); }
    void information(const QString& text) override { take(Kind::Information, text); }
    std::optional<QString> open_file(const QString& title, const QString&, const QString&) override
    {
        ADD_FAILURE() << "unexpected file question: " << title.toStdString();
        return std::nullopt;
    }
    std::optional<QString> save_file(const QString& title, const QString&, const QString&) override
    {
        ADD_FAILURE() << "unexpected file question: " << title.toStdString();
        return std::nullopt;
    }

private:
    struct Expected {
        Kind kind;
        testing::Matcher<std::string> text;
        Answer answer;
    };

    void push(Kind kind, testing::Matcher<std::string> text, Answer a) { expected_.push_back({kind, text, a}); }

    // Only the front entry is looked at, so boxes must come in the queued order. On a mismatch the
    // entry stays queued and Cancel is returned. For example, after expect_warning("A", No), a
    // call to error("A") fails on kind, returns Cancel, and verify later also reports "A".
    Answer take(Kind kind, const QString& text)
    {
        if (expected_.empty() || expected_.front().kind != kind || !expected_.front().text.Matches(text.toStdString())) {
            ADD_FAILURE() << "unexpected box: " << text.toStdString();
            return Answer::Cancel;
        }
        const Answer a = expected_.front().answer;
        expected_.pop_front();
        return a;
    }

    std::deque<Expected> expected_;
};

} // namespace tessaril::test
