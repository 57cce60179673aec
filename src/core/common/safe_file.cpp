#include "core/common/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

namespace tessaril {
namespace {

std::string failure(const std::filesystem::path& file, const std::string& reason)
{
    return "Cannot write \"" + file.string() + "\": " + reason;
}

std::filesystem::path temporary_beside(const std::filesystem::path& target)
{
    std::random_device random;
    std::string name = ".";
    name += target.filename().string();
    name += ".tmp";
    name += std::to_string(random() % 1000000);
    return target.parent_path() / name;
}

} // namespace

std::expected<void, std::string> write_file_safely(const std::filesystem::path& target,
                                                   std::string_view bytes)
{
    const auto temporary = temporary_beside(target);
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out)
        return std::unexpected(failure(target, std::strerror(errno)));
    const bool written = (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size())
                         && std::fflush(out) == 0;
    const int write_errno = errno;
    if (std::fclose(out) != 0 || !written) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return std::unexpected(failure(target, std::strerror(written ? errno : write_errno)));
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return std::unexpected(failure(target, error.message()));
    }
    return {};
}

std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& file)
{
    const auto failed = [&file] {
        return std::unexpected("Cannot read \"" + file.string() + "\": " + std::strerror(errno));
    };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in)
        return failed();
    std::string content;
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0)
        content.append(chunk, got);
    if (std::ferror(in.get()))
        return failed();
    return content;
}

} // namespace tessaril
