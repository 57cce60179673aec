#pragma once
// Read-back files of the verification: where they go, and comparing them with the
// file that was written.

#include <filesystem>

namespace tessaril::boot {

// A moment of local time, as the read-back file names spell it.
struct LocalTime {
    int year, month, day, hour, minute, second, millisecond;
};

// The firmware's read-back file: "USB" + date and time digits + ".b79" in the firmware's folder.
std::filesystem::path firmware_read_back_file(const std::filesystem::path& Firm_File, const LocalTime& now);

// The configuration's read-back file: the image's own name + "ParGen_" + date and time digits + ".b79".
std::filesystem::path project_read_back_file(const std::filesystem::path& Proj_File, const LocalTime& now);

// Whether `read_back` starts with every byte of `written`. A read-back that is shorter
// or missing is different. `read_back` is deleted in every case.
[[nodiscard]] bool same_as_read_back(const std::filesystem::path& written, const std::filesystem::path& read_back);

} // namespace tessaril::boot
