#pragma once
// Reading and writing whole files without surprises. A reader opens regular
// files only, never blocks on opening and takes at most a given size; a writer
// never leaves a half-written file behind and never replaces what is not a
// regular file.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessaril {

// The largest file a reader takes unless it names a limit of its own.
inline constexpr std::uintmax_t kReadLimit = std::uintmax_t{64} << 20;

// The whole content of the regular file `file`, or an error naming the file and
// the reason: missing, a folder, a device, a FIFO, a dangling link, a link loop,
// a name too long, or more than `limit` bytes.
[[nodiscard]] std::expected<std::string, std::string> read_whole_file(
    const std::filesystem::path& file, std::uintmax_t limit = kReadLimit);

// The same for a file that may be absent: nothing when no file of that name
// exists. A symbolic link to a missing file is an error, not an absent file.
[[nodiscard]] std::expected<std::optional<std::string>, std::string> read_file_if_present(
    const std::filesystem::path& file, std::uintmax_t limit = kReadLimit);

// A regular file opened for reading; it is closed when the object goes.
class OpenFile {
public:
    OpenFile(int descriptor, std::uintmax_t size) : descriptor_(descriptor), size_(size) {}
    OpenFile(OpenFile&& other) noexcept;
    OpenFile& operator=(OpenFile&& other) noexcept;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile();

    int descriptor() const { return descriptor_; }
    std::uintmax_t size() const { return size_; } // as the file stated it when opened

private:
    int descriptor_;
    std::uintmax_t size_;
};

// Opens the regular file `file` for reading as the readers above do: a missing
// name, a folder, a device, a FIFO or a dangling link is refused before anything
// is opened or waited on. The error names the file and the reason.
[[nodiscard]] std::expected<OpenFile, std::string> open_regular_file(const std::filesystem::path& file);

// Why what has the name `file` (followed through links) is not a regular file: a
// folder, a FIFO, a device, or the reason it cannot be looked at. Nothing when it
// is a regular file or nothing has the name (a link that leads nowhere included).
[[nodiscard]] std::optional<std::string> not_a_regular_file(const std::filesystem::path& file);

// Whether anything has the name `file`: a file, a folder, a device, or a link,
// even one that leads nowhere.
[[nodiscard]] bool name_exists(const std::filesystem::path& file);

// Writes `bytes` to `target`. A missing or regular target (or a link to one) is
// replaced through a temporary file beside it, so on failure the old file stays
// whole and no temporary file is left; a FIFO or a character device is written
// to directly; anything else is refused. The error names the file and the reason.
[[nodiscard]] std::expected<void, std::string> write_file_safely(const std::filesystem::path& target,
                                                                 std::string_view bytes);

// One file of a set written together.
struct FileBytes {
    std::filesystem::path target;
    std::string_view bytes;
};

// Writes every file of `files` to a temporary file beside its target first, then
// replaces the targets one after the other. On any failure every target is as it
// was before (missing ones stay missing) and no temporary file is left. Each
// target must be missing or a regular file. The error names the file and the reason.
[[nodiscard]] std::expected<void, std::string> write_files_together(std::span<const FileBytes> files);

namespace safe_file_detail {

// The rename step of write_files_together, replaceable so a test can make one fail.
using RenameStep = int (*)(const char* from, const char* to);

[[nodiscard]] std::expected<void, std::string> write_files_together(std::span<const FileBytes> files,
                                                                    RenameStep rename_step);

} // namespace safe_file_detail

} // namespace tessaril
