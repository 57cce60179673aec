#pragma once
// The Prompter of the running program: QMessageBox and QFileDialog.

#include "ui/common/prompter.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace tessaril {

class QtPrompter final : public Prompter {
public:
    // Boxes are centred on `parent`, or on the active window when it is null.
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}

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
    QWidget* parent() const;
    // Shows a box with `buttons`, `enter` its default button when it is one of
    // them; a long text scrolls inside the box.
    Answer ask(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons, Answer enter);

    QPointer<QWidget> parent_;
};

} // namespace tessaril
