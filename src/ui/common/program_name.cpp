/*
 * Sets only Qt's application name for the program.
 */
#include "ui/common/program_name.h"

#include <QCoreApplication>

namespace tessaril {

void name_program(const QString& name)
{
    QCoreApplication::setApplicationName(name);
}

} // namespace tessaril
