#include "io/shell/program_location.h"

#include "io/shell/qt_text.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace tessaril {

std::filesystem::path executable_folder()
{
    return to_path(QCoreApplication::applicationDirPath());
}

std::filesystem::path app_data_folder()
{
    return to_path(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

} // namespace tessaril
