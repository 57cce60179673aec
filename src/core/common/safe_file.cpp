#include "core/common/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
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
    return target.parent_path() / ("." + target.filename().string() + ".tmp"
                                   + std::to_string(random() % 1000000));
}

} // namespace

std::expected<void, std::string> write_file_safely(const std::filesystem::path& target,
                                                   std::string_view bytes)
{
    const auto temporary = temporary_beside(target);
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out)
        return std::unexpected(failure(target, std::strerror(errno)));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size()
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
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::unexpected("Cannot read \"" + file.string() + "\": "
                               + std::strerror(errno));
    return std::string{std::istreambuf_iterator<char>(in), {}};
}

} // namespace tessaril
