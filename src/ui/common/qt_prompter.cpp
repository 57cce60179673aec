/*
 * Answers Prompter questions with real Qt dialogs. Every message box goes through ask(), which
 * builds a QMessageBox with the given icon and buttons, makes the requested answer the default
 * when that button is offered, fits long text to the screen and maps the clicked button back to an
 * Answer. File questions use QFileDialog, where an empty name means cancel. save_file() is
 * save_typed_file() with a single type.
 */
#include "ui/common/qt_prompter.h"

#include "ui/common/message_box_fit.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace tessaril {
namespace {

QMessageBox::StandardButton button_of(Prompter::Answer answer)
{
    switch (answer) {
    case Prompter::Answer::Yes:
        return QMessageBox::Yes;
    case Prompter::Answer::No:
        return QMessageBox::No;
    case Prompter::Answer::Cancel:
        break;
    }
    // Cancel, and any value outside the enum, maps to the Cancel button.
    return QMessageBox::Cancel;
}

std::optional<QString> chosen(const QString& file)
{
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

} // namespace

QWidget* QtPrompter::parent() const
{
    // QPointer becomes null once the parent widget is deleted, and the active window is then used
    // instead.
    return parent_ ? parent_.data() : QApplication::activeWindow();
}

void QtPrompter::error(const QString& text)
{
    // Cancel is not among the buttons of an Ok-only box, so no default is set and the result is
    // discarded.
    ask(QMessageBox::Critical, text, QMessageBox::Ok, Answer::Cancel);
}

bool QtPrompter::warning_yes_no(const QString& text, Answer enter)
{
    return ask(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No, enter) == Answer::Yes;
}

bool QtPrompter::confirm_yes_no(const QString& text, Answer enter)
{
    return ask(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, enter) == Answer::Yes;
}

Prompter::Answer QtPrompter::confirm_yes_no_cancel(const QString& text, Answer enter)
{
    return ask(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, enter);
}

Prompter::Answer QtPrompter::ask(QMessageBox::Icon icon, const QString& text,
                                 QMessageBox::StandardButtons buttons, Answer enter)
{
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, buttons, parent());
    if (buttons.testFlag(button_of(enter)))
        box.setDefaultButton(button_of(enter));
    fit_to_screen(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Ok, Cancel and any other result from exec() all come back as Cancel.
    default:
        return Answer::Cancel;
    }
}

void QtPrompter::information(const QString& text)
{
    ask(QMessageBox::Information, text, QMessageBox::Ok, Answer::Cancel);
}

std::optional<QString> QtPrompter::open_file(const QString& title, const QString& folder,
                                             const QString& filter)
{
    return chosen(QFileDialog::getOpenFileName(parent(), title, folder, filter));
}

std::optional<QString> QtPrompter::save_file(const QString& title, const QString& suggested,
                                             const QString& filter)
{
    const auto typed = save_typed_file(title, suggested, {filter}, 0);
    if (!typed)
        return std::nullopt;
    return typed->file;
}

std::optional<Prompter::TypedFile> QtPrompter::save_typed_file(const QString& title, const QString& suggested,
                                                               const QStringList& types, int type)
{
    // QStringList::value gives an empty filter when `type` is out of range.
    QString selected = types.value(type);
    // The caller asks its own question before it replaces a file, so the dialog asks none.
    const auto file = chosen(QFileDialog::getSaveFileName(parent(), title, suggested, types.join(";;"), &selected,
                                                          QFileDialog::DontConfirmOverwrite));
    if (!file)
        return std::nullopt;
    // If the selected filter is not one of `types`, the requested type is kept. For example, types
    // {A, B} with B selected give 1, while an unknown filter with type 1 requested also gives 1.
    const auto selected_type = types.indexOf(selected);
    return TypedFile{*file, selected_type < 0 ? type : static_cast<int>(selected_type)};
}

} // namespace tessaril
