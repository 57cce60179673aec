#pragma once
// The serial medium as the boot-loader engine sees it: a byte pipe with a clock.
// The worker implements it over a serial port; tests implement it in virtual time.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace tessaril::boot {

class BytePort {
public:
    virtual ~BytePort() = default;

    // Empties the input and output queues.
    virtual void purge() = 0;
    // Sends `bytes`; false when the port refused them.
    virtual bool send(std::string_view bytes) = 0;
    // Number of received bytes waiting to be taken.
    virtual std::size_t waiting() = 0;
    // Takes every waiting byte.
    virtual std::string take() = 0;
    // Lets `time` pass while bytes arrive; false when the wait was cut short
    // because the operation is being stopped.
    virtual bool pause(std::chrono::milliseconds time) = 0;
};

} // namespace tessaril::boot
