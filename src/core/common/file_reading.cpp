// Reading regular files. The kind of a file is looked at before it is opened, so
// a device is never opened and a FIFO never waited on; the open itself does not
// block either, and the kind is checked again on the opened file in case the
// name changed in between.

#include "core/common/safe_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// Opens a name that exists, whatever it is.
std::expected<OpenFile, std::string> open_existing(const std::filesystem::path& file, const struct stat& named)
{
    if (const auto reason = not_regular(named.st_mode))
        return cannot_read(file, *reason);
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return cannot_read(file, std::strerror(errno));
    struct stat status {};
    const int stat_errno = ::fstat(fd, &status) == 0 ? 0 : errno;
    OpenFile opened(fd, static_cast<std::uintmax_t>(status.st_size)); // closes `fd` on every way out
    if (stat_errno != 0)
        return cannot_read(file, std::strerror(stat_errno));
    if (const auto reason = not_regular(status.st_mode))
        return cannot_read(file, *reason);
    return opened;
}

// The opened file of `file`, or nothing when no file of that name exists.
std::expected<std::optional<OpenFile>, std::string> open_if_present(const std::filesystem::path& file)
{
    struct stat named {};
    if (::stat(file.c_str(), &named) == 0) {
        auto opened = open_existing(file, named);
        if (!opened)
            return std::unexpected(std::move(opened.error()));
        return std::optional<OpenFile>(std::move(*opened));
    }
    const int stat_errno = errno;
    if (stat_errno != ENOENT)
        return cannot_read(file, std::strerror(stat_errno));
    struct stat link {};
    if (::lstat(file.c_str(), &link) == 0)
        return cannot_read(file, "it is a symbolic link to a file that does not exist");
    return std::nullopt;
}

} // namespace

OpenFile::OpenFile(OpenFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), size_(other.size_)
{
}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept
{
    std::swap(descriptor_, other.descriptor_);
    std::swap(size_, other.size_);
    return *this;
}

OpenFile::~OpenFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::expected<OpenFile, std::string> open_regular_file(const std::filesystem::path& file)
{
    auto opened = open_if_present(file);
    if (!opened)
        return std::unexpected(std::move(opened.error()));
    if (!*opened)
        return cannot_read(file, std::strerror(ENOENT));
    return std::move(**opened);
}

std::expected<std::optional<std::string>, std::string> read_file_if_present(
    const std::filesystem::path& file, std::uintmax_t limit)
{
    const auto opened = open_if_present(file);
    if (!opened)
        return std::unexpected(opened.error());
    if (!*opened)
        return std::nullopt;
    if ((*opened)->size() > limit)
        return cannot_read(file, too_large(limit));
    auto content = read_limited((*opened)->descriptor(), limit);
    if (!content)
        return cannot_read(file, content.error());
    return std::optional<std::string>(std::move(*content));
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
