/*
 * Answers each question of the unattended prompter without showing anything. It hands the message,
 * or the title for a file question, to report and returns the refusing answer; the
 * preferred-answer argument is ignored. platform_can_ask decides from the Qt platform's name alone
 * whether a box could be shown.
 */
#include "ui/common/unattended_prompter.h"

#include <QGuiApplication>

namespace tessaril {

bool UnattendedPrompter::warning_yes_no(const QString& text, Answer)
{
    report_(text);
    return false;
}

bool UnattendedPrompter::confirm_yes_no(const QString& text, Answer)
{
    report_(text);
    return false;
}

Prompter::Answer UnattendedPrompter::confirm_yes_no_cancel(const QString& text, Answer)
{
    report_(text);
    return Answer::Cancel;
}

std::optional<QString> UnattendedPrompter::open_file(const QString& title, const QString&, const QString&)
{
    report_(title);
    return std::nullopt;
}

std::optional<QString> UnattendedPrompter::save_file(const QString& title, const QString&, const QString&)
{
    report_(title);
    return std::nullopt;
}

std::optional<Prompter::TypedFile> UnattendedPrompter::save_typed_file(const QString& title, const QString&,
                                                                        const QStringList&, int)
{
    report_(title);
    return std::nullopt;
}

bool platform_can_ask()
{
    const auto platform = QGuiApplication::platformName();
    // The offscreen and minimal Qt platforms show no windows to a person; any other platform name
    // counts as able to ask.
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace tessaril
