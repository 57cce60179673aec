/*
 * Names the files a read-back is saved to, and compares a written file with its read-back copy.
 * The copy is deleted after the comparison.
 */
#include "core/serial_updater/read_back.h"

#include "core/common/safe_file.h"

#include <string>
#include <system_error>

namespace tessaril::boot {
namespace {

// Year, month, day, hour, minute, second and millisecond in decimal, without leading zeros.
std::string time_digits(const LocalTime& t)
{
    std::string digits;
    for (const int part : {t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond})
        digits += std::to_string(part);
    return digits;
}

} // namespace

std::filesystem::path firmware_read_back_file(const std::filesystem::path& Firm_File, const LocalTime& now)
{
    // The read-back sits in the firmware file's directory.
    return Firm_File.parent_path() / ("USB" + time_digits(now) + ".b79");
}

std::filesystem::path project_read_back_file(const std::filesystem::path& Proj_File, const LocalTime& now)
{
    auto name = Proj_File;
    // The suffix is appended to the whole path, extension included, not put in place of it.
    name += "ParGen_" + time_digits(now) + ".b79";
    return name;
}

bool same_as_read_back(const std::filesystem::path& written, const std::filesystem::path& read_back)
{
    const auto original = read_whole_file(written);
    const auto copy = read_whole_file(read_back);
    std::error_code ignored;
    // The copy is removed whatever the comparison finds.
    std::filesystem::remove(read_back, ignored);
    // A longer copy still matches when its start equals the original, since the last written block
    // is filled with zeros.
    return original && copy && copy->size() >= original->size()
        && copy->compare(0, original->size(), *original) == 0;
}

} // namespace tessaril::boot
