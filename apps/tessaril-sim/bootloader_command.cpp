// tessaril-sim bootloader: the serial boot loader on a pseudo-terminal.
//
//   tessaril-sim bootloader --link PATH [--kind CODE] [--load FILE@ADDRESS]... [--dump DIR]
//
// PATH becomes a symbolic link to the pseudo-terminal's device, to be given to the
// updater as its port. CODE is the device kind code (default 0x97). Each --load puts
// the bytes of FILE into program memory from ADDRESS before the first frame, as a
// device that was written before (0x24000 for a configuration image). With --dump, the
// program and external memory are written to DIR/program.bin and DIR/external.bin on
// SIGUSR1 and when the simulator ends (SIGTERM, SIGINT).

#include "bootloader_device.h"
#include "bootloader_pty.h"
#include "sim_command.h"

#include "core/common/integer_text.h"
#include "core/common/safe_file.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <unistd.h>
#endif

namespace tessaril::sim {
namespace {

// A file to put into program memory before serving.
struct Preload {
    std::filesystem::path file;
    std::uint32_t address = 0;
};

struct BootLoaderOptions {
    std::filesystem::path link;
    std::uint32_t kind = 0x97;
    std::vector<Preload> loads;
    std::optional<std::filesystem::path> dump;
};

// FILE@ADDRESS, the address in decimal or hexadecimal; the last "@" separates them.
std::optional<Preload> parse_preload(std::string_view value)
{
    const auto at = value.rfind('@');
    if (at == std::string_view::npos || at == 0)
        return std::nullopt;
    const auto address = parse_int64(value.substr(at + 1));
    if (!address || *address < 0 || *address > 0xFFFFFFFF)
        return std::nullopt;
    return Preload{std::filesystem::path(value.substr(0, at)), static_cast<std::uint32_t>(*address)};
}

std::optional<BootLoaderOptions> parse_options(std::span<char* const> args)
{
    BootLoaderOptions options;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string_view name = args[i];
        const std::string_view value = args[i + 1];
        if (name == "--link") {
            options.link = value;
        } else if (name == "--kind") {
            const auto code = parse_int64(value);
            if (!code || *code < 0 || *code > 0xFFFFFFFF)
                return std::nullopt;
            options.kind = static_cast<std::uint32_t>(*code);
        } else if (name == "--load") {
            const auto preload = parse_preload(value);
            if (!preload)
                return std::nullopt;
            options.loads.push_back(*preload);
        } else if (name == "--dump") {
            options.dump = std::filesystem::path(value);
        } else {
            return std::nullopt;
        }
    }
    if (args.size() % 2 != 0 || options.link.empty())
        return std::nullopt;
    return options;
}

// Puts every --load file into the device's program memory; false, with a message, when one cannot be.
bool preload_memory(BootLoaderDevice& device, const BootLoaderOptions& options)
{
    for (const auto& load : options.loads) {
        const auto bytes = read_whole_file(load.file);
        if (!bytes) {
            std::cerr << "tessaril-sim bootloader: " << bytes.error() << '\n';
            return false;
        }
        if (!device.load(load.address, *bytes)) {
            std::cerr << "tessaril-sim bootloader: " << load.file.string() << ": " << bytes->size()
                      << " bytes from address " << load.address << " do not fit below the kind code at "
                      << BootLoaderDevice::kKindCodeAddress << '\n';
            return false;
        }
    }
    return true;
}

bool dump_memory(const BootLoaderDevice& device, const std::filesystem::path& dir)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const auto bytes = [](const std::vector<std::uint8_t>& memory) {
        return std::string_view(reinterpret_cast<const char*>(memory.data()), memory.size());
    };
    for (const auto& [name, memory] : {std::pair{"program.bin", &device.program()},
                                       std::pair{"external.bin", &device.external()}}) {
        const auto written = write_file_safely(dir / name, bytes(*memory));
        if (!written) {
            std::cerr << "tessaril-sim: " << written.error() << '\n';
            return false;
        }
    }
    return true;
}

#ifndef _WIN32

// Signals reach the poll loop through a pipe: 'q' to end, 'd' to dump.
int g_signal_pipe = -1;

void on_signal(int number)
{
    const char note = number == SIGUSR1 ? 'd' : 'q';
    [[maybe_unused]] const auto ignored = ::write(g_signal_pipe, &note, 1);
}

bool install_signal_pipe(int& read_end)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return false;
    read_end = ends[0];
    g_signal_pipe = ends[1];
    struct sigaction action{};
    action.sa_handler = on_signal;
    ::sigemptyset(&action.sa_mask);
    for (const int number : {SIGTERM, SIGINT, SIGUSR1})
        ::sigaction(number, &action, nullptr);
    return true;
}

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Serves frames until a signal asks to end; false on an I/O failure.
bool serve(BootLoaderDevice& device, const PseudoTerminal& pty, int signals,
           const BootLoaderOptions& options)
{
    char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{pty.master(), POLLIN, 0}, {signals, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (fds[1].revents & POLLIN) {
            char note = 0;
            if (::read(signals, &note, 1) == 1 && note == 'q')
                return true;
            if (note == 'd' && options.dump)
                dump_memory(device, *options.dump);
        }
        if (fds[0].revents & POLLIN) {
            const auto count = ::read(pty.master(), buffer, sizeof buffer);
            if (count < 0 && errno != EINTR && errno != EAGAIN)
                return false;
            if (count > 0 && !write_all(pty.master(), device.receive(std::string_view(buffer, static_cast<std::size_t>(count)))))
                return false;
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            return false;
        }
    }
}

#endif

} // namespace

int run_bootloader(std::span<char* const> args)
{
    const auto options = parse_options(args);
    if (!options)
        return kUsage;
#ifdef _WIN32
    std::cerr << "tessaril-sim bootloader: pseudo-terminals are not available on this system\n";
    return kCannotServe;
#else
    BootLoaderDevice device(options->kind);
    if (!preload_memory(device, *options))
        return kInputError;
    int signals = -1;
    if (!install_signal_pipe(signals)) {
        std::cerr << "tessaril-sim bootloader: " << std::strerror(errno) << '\n';
        return kCannotServe;
    }
    auto pty = PseudoTerminal::open(options->link);
    if (!pty) {
        std::cerr << "tessaril-sim bootloader: " << pty.error() << '\n';
        return kCannotServe;
    }
    std::cout << "bootloader ready on " << options->link.string() << " -> " << pty->slave_name()
              << std::endl;
    const bool served = serve(device, *pty, signals, *options);
    const bool dumped = !options->dump || dump_memory(device, *options->dump);
    std::cout << "bootloader ended after " << device.frames() << " frames" << std::endl;
    if (!served)
        std::cerr << "tessaril-sim bootloader: " << std::strerror(errno) << '\n';
    return served && dumped ? kSuccess : kCannotServe;
#endif
}

} // namespace tessaril::sim
