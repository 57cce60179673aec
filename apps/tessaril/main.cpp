// tessaril: the configurator.

#include "ui/common/program_name.h"
#include "ui/common/qt_prompter.h"
#include "ui/shell/shell_environment.h"
#include "ui/shell/tftessarilfirmware.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    tessaril::name_program("Tessaril");
    tessaril::QtPrompter prompter;
    tessaril::TFTessarileFirmWare window(tessaril::program_environment(prompter));
    window.show();
    return QApplication::exec();
}
