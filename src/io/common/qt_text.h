#pragma once
// Converting between the core's UTF-8 texts and paths and Qt's texts.

#include <QString>

#include <filesystem>
#include <string_view>

namespace tessaril {

// A UTF-8 text of the core as Qt text.
QString qt_text(std::string_view utf8);

// `text` (a file or folder name as Qt gives it) as a path.
std::filesystem::path to_path(const QString& text);

// `path` as Qt text, for showing and for Qt's file classes.
QString to_qstring(const std::filesystem::path& path);

} // namespace tessaril
