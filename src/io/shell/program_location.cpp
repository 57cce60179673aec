#include "io/shell/program_location.h"

#include "io/common/qt_text.h"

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

std::filesystem::path shipped_data_folder()
{
    // The build names the data folder relative to the program folder, so an
    // installed tree can be moved to another prefix.
    return (executable_folder() / TESSARIL_SHIPPED_DATA_DIR).lexically_normal();
}

} // namespace tessaril
