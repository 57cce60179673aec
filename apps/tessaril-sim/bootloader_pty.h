#pragma once
// A pseudo-terminal for the simulated boot loader: the updater opens its slave
// device, reached through a symbolic link, as it would open a serial port.

#include <expected>
#include <filesystem>
#include <string>

namespace tessaril::sim {

class PseudoTerminal {
public:
    // Opens a pseudo-terminal in raw mode and makes `link` point to its slave device.
    static std::expected<PseudoTerminal, std::string> open(const std::filesystem::path& link);

    PseudoTerminal(PseudoTerminal&& other) noexcept;
    PseudoTerminal& operator=(PseudoTerminal&&) = delete;
    // Closes both sides and removes the link.
    ~PseudoTerminal();

    // The side the simulator reads frames from and writes replies to.
    int master() const { return master_; }
    const std::string& slave_name() const { return slave_name_; }

private:
    PseudoTerminal() = default;

    int master_ = -1;
    // Held open so the master side never sees a hang-up between two updater runs.
    int slave_ = -1;
    std::string slave_name_;
    std::filesystem::path link_;
};

} // namespace tessaril::sim
