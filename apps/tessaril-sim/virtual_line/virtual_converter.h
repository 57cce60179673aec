#pragma once
// A stand-in converter for demos and tests: the UDP gateway's commands and an
// M-Bus line of virtual meters that answer the scan's request frames. It answers
// one datagram at a time, without I/O, so the simulator program and the
// virtual-time tests share it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tessaril::sim {

// One meter on the virtual line.
struct VirtualMeter {
    std::uint8_t primary = 0;
    std::uint32_t id = 0; // identification number as its BCD digits (0x12345678)
    // Response frames in order; all but the last normally end with DIF 0x1F.
    std::vector<std::vector<std::uint8_t>> frames;
};

// How several meters answering one selection sound on the line.
enum class CollisionReply {
    Garbled, // a reply that is neither E5 nor "NO_SLAVE"
    Ack,     // the acknowledgements overlap into what reads as one E5
};

// The bytes the converter forwards when several meters answered at once.
inline constexpr std::uint8_t kGarbledReply[] = {0xE5, 0x6D, 0xF5};

class VirtualConverter {
public:
    explicit VirtualConverter(std::vector<VirtualMeter> meters,
                              CollisionReply collisions = CollisionReply::Garbled);

    // The converter's reply to one datagram, or nothing when it stays silent.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> Handle(
        std::span<const std::uint8_t> datagram);

    // The time in ms that `request` and a reply of `reply_size` bytes take on the
    // M-Bus line at the line's baud rate (11 bits a character); 0 for what the
    // converter answers itself without the line (its gateway commands, and anything
    // while analyzer mode is off).
    [[nodiscard]] double Line_Time_Ms(std::span<const std::uint8_t> request,
                                      std::size_t reply_size) const;

    bool Analyzer_Mode() const { return analyzer_; }
    std::int32_t Baudrate() const { return baudrate_; }
    std::uint8_t Parity_Byte() const { return parity_; }
    const std::vector<VirtualMeter>& Meters() const { return meters_; }

private:
    struct LineState {
        bool selected = false;
        int current_frame = -1; // the frame last sent, -1 after a reset
        bool last_fcb = false;
    };

    // Whether `d` is one of the gateway's own commands.
    static bool is_gateway_command(std::span<const std::uint8_t> d);
    std::optional<std::vector<std::uint8_t>> gateway_command(std::span<const std::uint8_t> d);
    std::optional<std::vector<std::uint8_t>> short_frame(std::span<const std::uint8_t> d);
    std::optional<std::vector<std::uint8_t>> long_frame(std::span<const std::uint8_t> d);
    std::optional<std::vector<std::uint8_t>> select(std::span<const std::uint8_t> mask);
    std::optional<std::vector<std::uint8_t>> read_out(std::size_t meter, std::uint8_t c);
    // The meters a frame to `address` reaches.
    std::vector<std::size_t> addressed(std::uint8_t address) const;
    // The acknowledgement of the addressed meters: none for a broadcast or nobody.
    std::optional<std::vector<std::uint8_t>> acknowledge(std::uint8_t address,
                                                         std::size_t count) const;
    bool matches(std::size_t meter, std::span<const std::uint8_t> mask) const;

    std::vector<VirtualMeter> meters_;
    std::vector<LineState> line_;
    CollisionReply collisions_;
    bool analyzer_ = false;
    std::int32_t baudrate_ = 2400;
    std::uint8_t parity_ = 2;
};

} // namespace tessaril::sim
