#pragma once
// Why the scan worker did not start a scan.

#include <QString>

namespace tessaril {

enum class StartRefusal {
    Busy,     // a scan is running, or still switching analyzer mode off after an abort
    NoSocket, // the scan's UDP socket could not be opened
};

struct StartError {
    StartRefusal refusal = StartRefusal::Busy;
    QString reason; // a readable text naming what failed and why
};

} // namespace tessaril
