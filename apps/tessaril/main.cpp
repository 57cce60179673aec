// tessaril: the configurator.

#include "../common/process_setup.h"
#include "ui/common/qt_prompter.h"
#include "ui/shell/shell_environment.h"
#include "ui/shell/tftessarilfirmware.h"

#include <QApplication>

int main(int argc, char** argv)
{
    tessaril::apps::prepare_process();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tessaril");
    QApplication::setApplicationDisplayName("Tessaril DU52310");
    tessaril::QtPrompter prompter;
    tessaril::TFTessarileFirmWare window(tessaril::program_environment(prompter));
    window.show();
    return QApplication::exec();
}
