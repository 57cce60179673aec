/*
 * Queues answered on the event loop, so it never fires inside echo.
 */
#include "io/device_update/pinger.h"

namespace tessaril {

void Pinger::answer_later(EchoOutcome outcome)
{
    QMetaObject::invokeMethod(
        this, [this, outcome = std::move(outcome)] { emit answered(outcome); }, Qt::QueuedConnection);
}

} // namespace tessaril
