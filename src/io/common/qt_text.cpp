/*
 * Converts between the core's UTF-8 strings and paths and QString, with paths passing through
 * QFile's local file-name encoding in both directions.
 */
#include "io/common/qt_text.h"

#include <QFile>

namespace tessaril {

QString qt_text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::filesystem::path to_path(const QString& text)
{
    return std::filesystem::path(QFile::encodeName(text).toStdString());
}

QString to_qstring(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

} // namespace tessaril
