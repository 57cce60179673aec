#pragma once
// The Prompter of a run no one can answer (the offscreen platform, a script): no
// box is shown, each message is handed to `report`, and every question gets its
// safe answer (No, Cancel, no file), so the run goes on instead of waiting.

#include "ui/common/prompter.h"

#include <functional>

namespace tessaril {

class UnattendedPrompter final : public Prompter {
public:
    explicit UnattendedPrompter(std::function<void(const QString&)> report) : report_(std::move(report)) {}

    void error(const QString& text) override { report_(text); }
    bool warning_yes_no(const QString& text, Answer enter) override;
    bool confirm_yes_no(const QString& text, Answer enter) override;
    Answer confirm_yes_no_cancel(const QString& text, Answer enter) override;
    void information(const QString& text) override { report_(text); }
    std::optional<QString> open_file(const QString& title, const QString& folder,
                                     const QString& filter) override;
    std::optional<QString> save_file(const QString& title, const QString& suggested,
                                     const QString& filter) override;
    std::optional<TypedFile> save_typed_file(const QString& title, const QString& suggested,
                                             const QStringList& types, int type) override;

private:
    std::function<void(const QString&)> report_;
};

// Whether the running platform can show a box to someone who can answer it.
bool platform_can_ask();

} // namespace tessaril
