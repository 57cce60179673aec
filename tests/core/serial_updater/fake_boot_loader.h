#pragma once
// A boot loader for engine tests: program and external memory behind the frame
// format, answering after a short delay. Faults are injected per frame.

#include "virtual_port.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tessaril::boot::testing {

class FakeBootLoader {
public:
    // What the device does with the n-th frame it receives (counting from 0).
    enum class Fault { None, Silent, BadCheck, Refuse };

    FakeBootLoader() : program(0x40000, 0xFF), external(0x20000, 0xFF) {}

    std::vector<Burst> answer(const std::string& frame);
    // A device for VirtualPort that answers through this object.
    VirtualPort::Device device()
    {
        return [this](const std::string& frame) { return answer(frame); };
    }

    void set_kind_code(std::uint32_t code);

    std::vector<std::uint8_t> program;
    std::vector<std::uint8_t> external;
    std::function<Fault(int frame)> fault = [](int) { return Fault::None; };
    // Read replies come in two bursts this far apart (0: one burst).
    milliseconds split_gap{0};
    milliseconds delay{3};

private:
    std::vector<Burst> read_reply(const std::vector<std::uint8_t>& memory, std::uint32_t address,
                                  Fault fault) const;

    int frames_ = 0;
};

// `count` bytes of a recognisable pattern.
std::string pattern_bytes(std::size_t count, unsigned seed = 1);

} // namespace tessaril::boot::testing
