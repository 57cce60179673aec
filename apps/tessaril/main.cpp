// tessaril: the configurator.
//
// With the environment variable TESSARIL_QUIT_WHEN_STARTED set, the configurator
// prints where it keeps its files and which languages it offers once its window
// is up, then ends as if the user had closed the window (the settings are
// written). Scripts and the install checks use it to see an installed program at work.

#include "start_report.h"

#include "../common/process_setup.h"
#include "ui/common/program_name.h"
#include "ui/common/qt_prompter.h"
#include "ui/shell/shell_environment.h"
#include "ui/shell/shell_pictures.h"
#include "ui/shell/tftessarilfirmware.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <iostream>

int main(int argc, char** argv)
{
    tessaril::apps::prepare_process();
    QApplication app(argc, argv);
    tessaril::name_program("Tessaril");
    // The desktop entry and the icon an installed program is shipped with.
    QGuiApplication::setDesktopFileName("tessaril");
    QApplication::setWindowIcon(
        QIcon::fromTheme("tessaril", QIcon(tessaril::product_picture())));
    tessaril::QtPrompter prompter;
    tessaril::TFTessarileFirmWare window(tessaril::program_environment(prompter));
    window.show();
    if (qEnvironmentVariableIsSet("TESSARIL_QUIT_WHEN_STARTED")) {
        QTimer::singleShot(0, &window, [&window] {
            tessaril::print_start_report(std::cout, window.state().folders);
            std::cout.flush();
            window.close();
        });
    }
    return QApplication::exec();
}
