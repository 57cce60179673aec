#pragma once
// What the configurator's windows take from the world around them: folders, the
// prompter, the maker's web server and the browser. Tests give their own.

#include "io/device_update/serial_ports.h"
#include "io/device_update/system_pinger.h"
#include "io/shell/version_query.h"
#include "ui/common/prompter.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace tessaril {

struct ShellEnvironment {
    // The program folder, where the updater programs lie; the data folders too, when it can be written.
    std::filesystem::path executable_dir;
    std::filesystem::path app_data_dir;    // its stand-in when it cannot, or when installed
    // The data an installed program is shipped with; empty, or missing, otherwise.
    std::filesystem::path shipped_data_dir;
    Prompter* prompter = nullptr;          // every message box and file question
    QString web_base;                      // scheme and host of the maker's web server
    std::chrono::milliseconds version_timeout = VersionQuery::kDefaultTimeout;
    std::function<void(const QUrl&)> open_url;  // opens a web page in the browser
    // The serial ports the update by serial offers, and the pinger of the update
    // over Ethernet: the machine's own unless a test gives its own.
    std::function<QStringList()> serial_ports = EnumPorts;
    std::function<std::unique_ptr<Pinger>()> make_pinger = make_system_pinger;
};

// The environment of the running program: its own folders, the maker's web
// server and the desktop's browser.
ShellEnvironment program_environment(Prompter& prompter);

} // namespace tessaril
