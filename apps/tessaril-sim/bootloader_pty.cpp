/*
 * On non-Windows systems, opens a pseudo-terminal master, unlocks it, and opens the slave side
 * itself in raw mode at 115200 baud. It then replaces whatever is at the link path with a symlink
 * to the slave. Failures come back as text with the errno message. A move leaves the source
 * holding -1 and an empty link, so its destructor does nothing. The destructor removes the link
 * and closes both descriptors.
 */
#include "bootloader_pty.h"

#ifndef _WIN32

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace tessaril::sim {
namespace {

std::string system_error(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

} // namespace

std::expected<PseudoTerminal, std::string> PseudoTerminal::open(const std::filesystem::path& link)
{
    PseudoTerminal pty;
    // O_NOCTTY keeps the terminal from becoming this process's controlling terminal.
    pty.master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (pty.master_ < 0)
        return std::unexpected(system_error("posix_openpt"));
    // Both grantpt and unlockpt must succeed before the slave can be opened.
    if (::grantpt(pty.master_) != 0 || ::unlockpt(pty.master_) != 0)
        return std::unexpected(system_error("unlocking the pseudo-terminal"));
    const char* name = ::ptsname(pty.master_);
    if (!name)
        return std::unexpected(system_error("ptsname"));
    // Copied because ptsname may return static storage that a later call overwrites.
    pty.slave_name_ = name;
    pty.slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (pty.slave_ < 0)
        return std::unexpected(system_error(pty.slave_name_));
    termios settings{};
    if (::tcgetattr(pty.slave_, &settings) != 0)
        return std::unexpected(system_error("tcgetattr " + pty.slave_name_));
    ::cfmakeraw(&settings);
    ::cfsetspeed(&settings, B115200);
    if (::tcsetattr(pty.slave_, TCSANOW, &settings) != 0)
        return std::unexpected(system_error("tcsetattr " + pty.slave_name_));

    std::error_code error;
    // The error_code overload ignores a missing path; if removal fails, symlink then reports the
    // error.
    std::filesystem::remove(link, error);
    if (::symlink(pty.slave_name_.c_str(), link.c_str()) != 0)
        return std::unexpected(system_error("linking " + link.string()));
    // Set only after the symlink exists, so the destructor removes only a link this object
    // created.
    pty.link_ = link;
    return pty;
}

PseudoTerminal::PseudoTerminal(PseudoTerminal&& other) noexcept
    : master_(std::exchange(other.master_, -1)),
      slave_(std::exchange(other.slave_, -1)),
      slave_name_(std::move(other.slave_name_)),
      link_(std::exchange(other.link_, {}))
{
}

PseudoTerminal::~PseudoTerminal()
{
    if (!link_.empty()) {
        std::error_code error;
        std::filesystem::remove(link_, error);
    }
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

} // namespace tessaril::sim

#endif
