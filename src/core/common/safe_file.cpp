// Writing files so that a failed or interrupted save never leaves a half-written
// file behind: the bytes go to a temporary file beside the target, which is
// flushed to the disk and then renamed over the target.

#include "core/common/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

using Unexpected = std::unexpected<std::string>;

Unexpected cannot_write(const fs::path& file, const std::string& reason)
{
    return Unexpected("Cannot write \"" + file.string() + "\": " + reason);
}

Unexpected cannot_write(const fs::path& file, int error)
{
    return cannot_write(file, std::strerror(error));
}

// Writes all of `bytes` to `fd`; 0 or the errno of the failure. A file-size
// limit makes this fail with EFBIG, as the programs ignore SIGXFSZ.
int write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            return errno;
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return 0;
}

// A name beside `file` for a file of our own: ".NAME.KIND" and a random number.
fs::path name_beside(const fs::path& file, std::string_view kind)
{
    static thread_local std::mt19937 random{std::random_device{}()};
    // Appended piece by piece: g++ 12's optimiser sees a false overlap in a chain of +.
    std::string name = ".";
    name += file.filename().string();
    name += '.';
    name += kind;
    name += std::to_string(random() % 100000000);
    return file.parent_path() / name;
}

// How a target is written, and which file is written.
struct Target {
    bool replace = true; // through a temporary file; else directly
    fs::path file;       // the target, or the regular file a link to it leads to
};

std::expected<Target, std::string> classify(const fs::path& target)
{
    struct stat named {};
    if (::stat(target.c_str(), &named) != 0) {
        if (errno != ENOENT)
            return cannot_write(target, errno);
        struct stat link {};
        // Writing through a link to a missing file creates the file it names.
        return Target{::lstat(target.c_str(), &link) != 0, target};
    }
    if (S_ISREG(named.st_mode)) {
        struct stat link {};
        if (::lstat(target.c_str(), &link) == 0 && !S_ISLNK(link.st_mode))
            return Target{true, target};
        // The link stays; the file it leads to is replaced.
        std::error_code error;
        auto file = fs::canonical(target, error);
        if (error)
            return cannot_write(target, error.message());
        return Target{true, std::move(file)};
    }
    if (S_ISFIFO(named.st_mode) || S_ISCHR(named.st_mode))
        return Target{false, target};
    if (S_ISDIR(named.st_mode))
        return cannot_write(target, "it is a folder");
    return cannot_write(target, "it is neither a regular file, a FIFO nor a character device");
}

std::expected<void, std::string> write_directly(const fs::path& target, std::string_view bytes)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return cannot_write(target, errno);
    const int written = write_all(fd, bytes);
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (written || closed)
        return cannot_write(target, written ? written : closed);
    return {};
}

// Writes `bytes` to a new temporary file beside `file` and flushes it to the
// disk; its name, or an error naming `target`. Nothing is left on failure.
std::expected<fs::path, std::string> write_temporary(const fs::path& target, const fs::path& file,
                                                     std::string_view bytes)
{
    for (;;) {
        auto temporary = name_beside(file, "tmp");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return cannot_write(target, errno);
        int error = write_all(fd, bytes);
        if (!error && ::fdatasync(fd) != 0)
            error = errno;
        if (::close(fd) != 0 && !error)
            error = errno;
        if (!error)
            return temporary;
        ::unlink(temporary.c_str());
        return cannot_write(target, error);
    }
}

// A file of a set, written to its temporary file and not yet in place.
struct Staged {
    const fs::path* target; // as the caller named it, for messages
    fs::path file;
    fs::path temporary;
    std::optional<fs::path> backup; // where the old file waits while the set is replaced
};

// Moves the old file aside and the temporary file into its place.
std::expected<void, std::string> install(Staged& s, safe_file_detail::RenameStep rename_step)
{
    if (name_exists(s.file)) {
        auto backup = name_beside(s.file, "old");
        while (name_exists(backup))
            backup = name_beside(s.file, "old");
        if (rename_step(s.file.c_str(), backup.c_str()) != 0)
            return cannot_write(*s.target, errno);
        s.backup = std::move(backup);
    }
    if (rename_step(s.temporary.c_str(), s.file.c_str()) != 0) {
        const int error = errno;
        if (s.backup && ::rename(s.backup->c_str(), s.file.c_str()) == 0)
            s.backup.reset();
        return cannot_write(*s.target, error);
    }
    s.temporary.clear();
    return {};
}

// Puts the old file of an installed member back (or removes the new one when
// there was none).
void restore(const Staged& s)
{
    if (s.backup)
        ::rename(s.backup->c_str(), s.file.c_str());
    else
        ::unlink(s.file.c_str());
}

void remove_temporaries(const std::vector<Staged>& staged)
{
    for (const auto& s : staged)
        if (!s.temporary.empty())
            ::unlink(s.temporary.c_str());
}

std::expected<std::vector<Staged>, std::string> stage(std::span<const FileBytes> files)
{
    std::vector<Staged> staged;
    for (const auto& f : files) {
        auto target = classify(f.target);
        if (target && !target->replace)
            target = cannot_write(f.target, "it is not a regular file");
        auto temporary = target ? write_temporary(f.target, target->file, f.bytes)
                                : std::expected<fs::path, std::string>(std::unexpect, target.error());
        if (!temporary) {
            remove_temporaries(staged);
            return std::unexpected(std::move(temporary.error()));
        }
        staged.push_back({&f.target, std::move(target->file), std::move(*temporary), std::nullopt});
    }
    return staged;
}

} // namespace

bool name_exists(const fs::path& file)
{
    struct stat any {};
    return ::lstat(file.c_str(), &any) == 0;
}

std::expected<void, std::string> write_file_safely(const fs::path& target, std::string_view bytes)
{
    const auto kind = classify(target);
    if (!kind)
        return std::unexpected(kind.error());
    if (!kind->replace)
        return write_directly(target, bytes);
    const auto temporary = write_temporary(target, kind->file, bytes);
    if (!temporary)
        return std::unexpected(temporary.error());
    if (::rename(temporary->c_str(), kind->file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary->c_str());
        return cannot_write(target, error);
    }
    return {};
}

namespace safe_file_detail {

std::expected<void, std::string> write_files_together(std::span<const FileBytes> files,
                                                      RenameStep rename_step)
{
    auto staged = stage(files);
    if (!staged)
        return std::unexpected(std::move(staged.error()));
    for (std::size_t i = 0; i < staged->size(); ++i) {
        if (auto installed = install((*staged)[i], rename_step); !installed) {
            for (std::size_t j = i; j-- > 0;)
                restore((*staged)[j]);
            remove_temporaries(*staged);
            return installed;
        }
    }
    for (const auto& s : *staged)
        if (s.backup)
            ::unlink(s.backup->c_str());
    return {};
}

} // namespace safe_file_detail

std::expected<void, std::string> write_files_together(std::span<const FileBytes> files)
{
    return safe_file_detail::write_files_together(
        files, [](const char* from, const char* to) { return ::rename(from, to); });
}

} // namespace tessaril
