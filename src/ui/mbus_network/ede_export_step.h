#pragma once
// The EDE step of the main window: asks where to save the BACnet object list of
// the active configuration and writes it.

#include <filesystem>
#include <string_view>

namespace tessaril {

class Catalogue;
class Prompter;

// BACnet_EDE_File: the save dialog opens in the configuration folder `project`;
// ".csv" is added to a name that does not end with it; an existing file is only
// replaced after Yes to message 21. A failed export is shown with its file and reason.
void BACnet_EDE_File(const Catalogue& catalogue, Prompter& prompter,
                     const std::filesystem::path& project, std::string_view project_name);

} // namespace tessaril
