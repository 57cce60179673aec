#include "ui/common/qt_prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace tessaril {
namespace {

std::optional<QString> chosen(const QString& file)
{
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

} // namespace

QWidget* QtPrompter::parent() const
{
    return parent_ ? parent_.data() : QApplication::activeWindow();
}

void QtPrompter::error(const QString& text)
{
    QMessageBox::critical(parent(), QApplication::applicationDisplayName(), text);
}

bool QtPrompter::warning_yes_no(const QString& text)
{
    return QMessageBox::warning(parent(), QApplication::applicationDisplayName(), text,
                                QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

bool QtPrompter::confirm_yes_no(const QString& text)
{
    return QMessageBox::question(parent(), QApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

Prompter::Answer QtPrompter::confirm_yes_no_cancel(const QString& text)
{
    switch (QMessageBox::question(parent(), QApplication::applicationDisplayName(), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

void QtPrompter::information(const QString& text)
{
    QMessageBox::information(parent(), QApplication::applicationDisplayName(), text);
}

std::optional<QString> QtPrompter::open_file(const QString& title, const QString& folder,
                                             const QString& filter)
{
    return chosen(QFileDialog::getOpenFileName(parent(), title, folder, filter));
}

std::optional<QString> QtPrompter::save_file(const QString& title, const QString& suggested,
                                             const QString& filter)
{
    return chosen(QFileDialog::getSaveFileName(parent(), title, suggested, filter));
}

} // namespace tessaril
