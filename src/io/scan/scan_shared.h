#pragma once
// What the scan worker's two sides share: the engine behind a lock, the flags the
// user-interface thread reads without waiting for the worker, and the transport
// settings it sets between scans.

#include "core/scan/gateway.h"
#include "core/scan/wired_scan_engine.h"

#include <QtGlobal>

#include <atomic>
#include <mutex>

namespace tessaril {

struct ScanShared {
    std::mutex mutex;                 // guards engine and the settings below it
    WiredScanEngine engine;
    quint16 converter_port = kGatewayPort;
    quint16 local_port = 0;           // 0: any free port
    double time_scale = 1.0;          // real ms per engine tick
    int last_primary = kHighestPrimary; // the highest address a primary scan tries
    std::atomic<bool> in_scan{false}; // from a started scan until its end has been reported
    std::atomic<ScanResult> result{ScanResult::None};
};

} // namespace tessaril
