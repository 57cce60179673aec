#pragma once
// The serial medium as the boot-loader engine sees it: a byte pipe that never
// blocks. The engine says how long to let pass between its looks at the input;
// the worker lets that time pass on its event loop, tests in virtual time.

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaril::boot {

class BytePort {
public:
    virtual ~BytePort() = default;

    // Empties the input and output queues.
    virtual void purge() = 0;
    // Queues `bytes` for sending; false when the port refused them.
    [[nodiscard]] virtual bool send(std::string_view bytes) = 0;
    // Number of received bytes waiting to be taken.
    [[nodiscard]] virtual std::size_t waiting() = 0;
    // Takes every waiting byte.
    virtual std::string take() = 0;
};

} // namespace tessaril::boot
