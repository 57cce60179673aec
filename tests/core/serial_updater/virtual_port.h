#pragma once
// A BytePort in virtual time: bytes the device sends arrive at their scheduled
// moment, and the clock moves only when the test lets time pass. A whole transfer
// runs in microseconds.

#include "core/serial_updater/byte_port.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tessaril::boot::testing {

using std::chrono::milliseconds;

// Part of a reply: `bytes` arrive `after` the frame was sent.
struct Burst {
    milliseconds after;
    std::string bytes;
};

class VirtualPort final : public BytePort {
public:
    // The device: given a frame, the bursts it answers with.
    using Device = std::function<std::vector<Burst>(const std::string& frame)>;

    explicit VirtualPort(Device device) : device_(std::move(device)) {}

    void purge() override { deliver(), input_.clear(); }
    bool send(std::string_view bytes) override
    {
        sent_.emplace_back(bytes);
        for (auto& burst : device_(sent_.back()))
            in_flight_.push_back({now_ + burst.after, std::move(burst.bytes)});
        std::stable_sort(in_flight_.begin(), in_flight_.end(),
                         [](const Burst& a, const Burst& b) { return a.after < b.after; });
        return true;
    }
    std::size_t waiting() override { return deliver(), input_.size(); }
    std::string take() override
    {
        deliver();
        return std::exchange(input_, {});
    }

    // Lets `time` pass.
    void advance(milliseconds time) { now_ += time; }
    const std::vector<std::string>& sent() const { return sent_; }
    milliseconds now() const { return now_; }

private:
    void deliver()
    {
        auto arrived = in_flight_.begin();
        for (; arrived != in_flight_.end() && arrived->after <= now_; ++arrived)
            input_ += arrived->bytes;
        in_flight_.erase(in_flight_.begin(), arrived);
    }

    Device device_;
    std::vector<std::string> sent_;
    std::vector<Burst> in_flight_; // `after` holds the arrival moment here
    std::string input_;
    milliseconds now_{0};
};

} // namespace tessaril::boot::testing
