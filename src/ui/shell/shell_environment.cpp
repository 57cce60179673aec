/*
 * Fills a ShellEnvironment for the running program from its own folders, the given prompter, the
 * maker's web base and a browser opener built on QDesktopServices.
 */
#include "ui/shell/shell_environment.h"

#include "core/shell/maker_web.h"
#include "io/shell/program_location.h"

#include <QDesktopServices>

namespace tessaril {

ShellEnvironment program_environment(Prompter& prompter)
{
    ShellEnvironment env;
    env.executable_dir = executable_folder();
    env.app_data_dir = app_data_folder();
    env.shipped_data_dir = shipped_data_folder();
    // Only the address is kept, so the prompter has to outlive every use of this environment.
    env.prompter = &prompter;
    env.web_base = QString::fromStdString(maker_base_url());
    env.open_url = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return env;
}

} // namespace tessaril
