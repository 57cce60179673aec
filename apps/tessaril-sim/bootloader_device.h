#pragma once
// The simulated boot loader: program and external memory behind the serial frame
// format. It takes the bytes the updater sends and returns the bytes it answers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaril::sim {

class BootLoaderDevice {
public:
    static constexpr std::size_t kProgramSize = 0x40000;
    static constexpr std::size_t kExternalSize = 0x20000;
    static constexpr std::uint32_t kKindCodeAddress = 0x3F000;

    // Erased memories (0xFF) with `kind_code` stored at its address.
    explicit BootLoaderDevice(std::uint32_t kind_code);

    // Puts `bytes` into program memory from `address`, as a device that already holds
    // them; false (and no change) when they do not fit below the kind code's page.
    [[nodiscard]] bool load(std::uint32_t address, std::string_view bytes);

    // Takes received bytes; returns the replies to every frame they complete.
    std::string receive(std::string_view bytes);

    const std::vector<std::uint8_t>& program() const { return program_; }
    const std::vector<std::uint8_t>& external() const { return external_; }
    // Frames answered so far.
    long frames() const { return frames_; }

private:
    std::string answer(std::string_view frame);
    std::string read_reply(const std::vector<std::uint8_t>& memory, std::uint32_t address) const;
    std::string write_block(std::vector<std::uint8_t>& memory, std::uint32_t address, std::string_view digits);

    std::vector<std::uint8_t> program_;
    std::vector<std::uint8_t> external_;
    std::string line_;
    long frames_ = 0;
};

} // namespace tessaril::sim
