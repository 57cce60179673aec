#pragma once
// What the configurator's windows take from the world around them: folders, the
// prompter, the maker's web server and the browser. Tests give their own.

#include "io/shell/version_query.h"
#include "ui/common/prompter.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <filesystem>
#include <functional>

namespace tessaril {

struct ShellEnvironment {
    std::filesystem::path executable_dir;  // the program folder, when it can be written
    std::filesystem::path app_data_dir;    // its stand-in when it cannot, or when installed
    // The data an installed program is shipped with; empty, or missing, otherwise.
    std::filesystem::path shipped_data_dir;
    Prompter* prompter = nullptr;          // every message box and file question
    QString web_base;                      // scheme and host of the maker's web server
    std::chrono::milliseconds version_timeout = VersionQuery::kDefaultTimeout;
    std::function<void(const QUrl&)> open_url;  // opens a web page in the browser
};

// The environment of the running program: its own folders, the maker's web
// server and the desktop's browser.
ShellEnvironment program_environment(Prompter& prompter);

} // namespace tessaril
