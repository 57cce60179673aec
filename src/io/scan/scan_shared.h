#pragma once
// What the scan worker's two sides share: the engine behind a lock, and the flags
// the user-interface thread reads and sets without waiting for the worker.

#include "core/scan/wired_scan_engine.h"

#include <QHostAddress>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace tessaril {

struct ScanShared {
    std::mutex mutex;           // guards engine, converter and port
    WiredScanEngine engine;
    QHostAddress converter;     // where requests go and the only sender accepted
    quint16 port = 10000;
    std::atomic<bool> in_scan{false};
    std::atomic<std::int32_t> result{kResultNone};
    std::atomic<bool> stop{false};
    std::atomic<bool> abort{false};
};

} // namespace tessaril
