#pragma once
// Where the running configurator lies, where it may keep its data instead when
// that folder cannot be written, and where an installed one finds its shipped data.

#include <filesystem>

namespace tessaril {

// The folder of the running executable. Needs a QCoreApplication.
std::filesystem::path executable_folder();

// The user's application-data folder of the configurator. Needs a QCoreApplication.
std::filesystem::path app_data_folder();

// Where an installed program finds the data it is shipped with (the LANGUAGE
// folder), relative to its executable; the folder exists only when installed.
// Needs a QCoreApplication.
std::filesystem::path shipped_data_folder();

} // namespace tessaril
