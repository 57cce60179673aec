#pragma once
// Where the running configurator lies, and where it may keep its data instead
// when that folder cannot be written.

#include <filesystem>

namespace tessaril {

// The folder of the running executable. Needs a QCoreApplication.
std::filesystem::path executable_folder();

// The user's application-data folder of the configurator. Needs a QCoreApplication.
std::filesystem::path app_data_folder();

} // namespace tessaril
