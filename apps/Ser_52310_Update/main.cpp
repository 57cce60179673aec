// Ser_52310_Update: writes the firmware and the configuration image of the serial
// converter through its boot loader.
//
//   Ser_52310_Update PORT FW|NO FR|NO PW|NO PR|NO FIRMWARE_FILE IMAGE_FILE
//
// Each change of the status lines and each failed step is also printed on
// standard output. On a platform where no one can answer a message box
// (offscreen) a message is printed instead of shown, so a run with nothing to do
// ends there as it does on a screen. With the environment variable
// SER_52310_UPDATE_QUIT_WHEN_DONE set, the program ends when the automatic
// sequence has ended instead of waiting for the user. SER_52310_UPDATE_PAUSE_SCALE,
// a number above 0 and at most 1, shortens the sequence's own pauses by that
// factor, for tests; the device's time-outs stay as they are.

#include "../common/process_setup.h"
#include "ui/common/qt_prompter.h"
#include "ui/common/unattended_prompter.h"
#include "ui/serial_updater/tfupdate.h"

#include <QApplication>

#include <iostream>

namespace {

void print_line(const QString& text)
{
    std::cout << text.toStdString() << std::endl;
}

// The pause scale the environment asks for; 1 when it asks for none or for one out of range.
double pause_scale()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("SER_52310_UPDATE_PAUSE_SCALE").toDouble(&ok);
    return ok && scale > 0 && scale <= 1 ? scale : 1.0;
}

} // namespace

int main(int argc, char** argv)
{
    tessaril::apps::prepare_process();
    QApplication app(argc, argv);
    auto arguments = QApplication::arguments();
    arguments.removeFirst();

    tessaril::QtPrompter boxes;
    tessaril::UnattendedPrompter unattended(print_line);
    tessaril::Prompter& prompter = tessaril::platform_can_ask() ? static_cast<tessaril::Prompter&>(boxes)
                                                                 : unattended;
    tessaril::TFUpdate window(arguments, prompter, pause_scale());
    if (window.ended())
        return 0;

    QObject::connect(&window, &tessaril::TFUpdate::status_changed,
                     [](const QString& init, const QString& firmware, const QString& project) {
                         print_line("INIT : " + init + " | FIRMWARE : " + firmware + " | PROJECT : " + project);
                     });
    QObject::connect(&window, &tessaril::TFUpdate::failure_shown,
                     [](const QString& step, const QString& reason) {
                         print_line("ERROR : " + step + ": " + reason);
                     });
    const bool quit_when_done = qEnvironmentVariableIsSet("SER_52310_UPDATE_QUIT_WHEN_DONE");
    QObject::connect(&window, &tessaril::TFUpdate::sequence_ended, [&] {
        print_line(QStringLiteral("sequence ended"));
        if (quit_when_done)
            QApplication::quit();
    });
    window.show();
    return QApplication::exec();
}
