// Ser_52310_Update: writes the firmware and the configuration image of the serial
// converter through its boot loader.
//
//   Ser_52310_Update PORT FW|NO FR|NO PW|NO PR|NO FIRMWARE_FILE IMAGE_FILE
//
// Each change of the status lines is also printed on standard output. With the
// environment variable SER_52310_UPDATE_QUIT_WHEN_DONE set, the program ends when
// the automatic sequence has ended instead of waiting for the user.

#include "../common/process_setup.h"
#include "ui/common/qt_prompter.h"
#include "ui/serial_updater/tfupdate.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv)
{
    tessaril::apps::prepare_process();
    QApplication app(argc, argv);
    auto arguments = QApplication::arguments();
    arguments.removeFirst();

    tessaril::QtPrompter prompter;
    tessaril::TFUpdate window(arguments, prompter);
    if (window.ended())
        return 0;

    QObject::connect(&window, &tessaril::TFUpdate::status_changed,
                     [](const QString& init, const QString& firmware, const QString& project) {
                         std::cout << "INIT : " << init.toStdString() << " | FIRMWARE : "
                                   << firmware.toStdString() << " | PROJECT : " << project.toStdString()
                                   << std::endl;
                     });
    const bool quit_when_done = qEnvironmentVariableIsSet("SER_52310_UPDATE_QUIT_WHEN_DONE");
    QObject::connect(&window, &tessaril::TFUpdate::sequence_ended, [&] {
        std::cout << "sequence ended" << std::endl;
        if (quit_when_done)
            QApplication::quit();
    });
    window.show();
    return QApplication::exec();
}
