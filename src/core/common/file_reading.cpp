// Reading whole regular files with a size limit. The kind of a file is looked at
// before it is opened, so a device is never opened and a FIFO never waited on;
// the open itself does not block either, and the kind is checked again on the
// opened file in case the name changed in between.

#include "core/common/safe_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaril {
namespace {

using Unexpected = std::unexpected<std::string>;

Unexpected cannot_read(const std::filesystem::path& file, const std::string& reason)
{
    return Unexpected("Cannot read \"" + file.string() + "\": " + reason);
}

// Why a file of mode `mode` is not read, or nothing for a regular file.
std::optional<std::string> not_regular(mode_t mode)
{
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISDIR(mode))
        return "it is a folder, not a file";
    if (S_ISFIFO(mode))
        return "it is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a regular file";
    return "it is not a regular file";
}

std::string too_large(std::uintmax_t limit)
{
    return "it is larger than " + std::to_string(limit) + " bytes, more than such a file holds";
}

// Closes the descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads what `fd` holds, refusing more than `limit` bytes (the size a file
// states is not trusted: files under /proc state 0).
std::expected<std::string, std::string> read_limited(int fd, std::uintmax_t limit)
{
    std::string content;
    char chunk[65536];
    for (;;) {
        const auto got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::unexpected(std::string(std::strerror(errno)));
        if (got == 0)
            return content;
        if (content.size() + static_cast<std::size_t>(got) > limit)
            return std::unexpected(too_large(limit));
        content.append(chunk, static_cast<std::size_t>(got));
    }
}

// The content of a name that exists, whatever it is.
std::expected<std::string, std::string> read_existing(const std::filesystem::path& file,
                                                      const struct stat& named, std::uintmax_t limit)
{
    if (const auto reason = not_regular(named.st_mode))
        return cannot_read(file, *reason);
    if (static_cast<std::uintmax_t>(named.st_size) > limit)
        return cannot_read(file, too_large(limit));
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return cannot_read(file, std::strerror(errno));
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0)
        return cannot_read(file, std::strerror(errno));
    if (const auto reason = not_regular(opened.st_mode))
        return cannot_read(file, *reason);
    auto content = read_limited(fd.get(), limit);
    if (!content)
        return cannot_read(file, content.error());
    return content;
}

} // namespace

std::expected<std::optional<std::string>, std::string> read_file_if_present(
    const std::filesystem::path& file, std::uintmax_t limit)
{
    struct stat named {};
    if (::stat(file.c_str(), &named) == 0)
        return read_existing(file, named, limit);
    const int stat_errno = errno;
    if (stat_errno != ENOENT)
        return cannot_read(file, std::strerror(stat_errno));
    struct stat link {};
    if (::lstat(file.c_str(), &link) == 0)
        return cannot_read(file, "it is a symbolic link to a file that does not exist");
    return std::nullopt;
}

std::optional<std::string> not_a_regular_file(const std::filesystem::path& file)
{
    struct stat named {};
    if (::stat(file.c_str(), &named) == 0)
        return not_regular(named.st_mode);
    return errno == ENOENT ? std::nullopt : std::optional<std::string>(std::strerror(errno));
}

std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& file,
                                                        std::uintmax_t limit)
{
    auto content = read_file_if_present(file, limit);
    if (!content)
        return std::unexpected(std::move(content.error()));
    if (!*content)
        return cannot_read(file, std::strerror(ENOENT));
    return std::move(**content);
}

} // namespace tessaril
