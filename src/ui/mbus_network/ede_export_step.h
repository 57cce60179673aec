#pragma once
// The EDE step of the main window: asks where to save the BACnet object list of
// the active configuration, and in which layout, and writes it.

#include "core/ede/ede_file.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace tessaril {

class Catalogue;
class Prompter;

// BACnet_EDE_File: the save dialog opens in the configuration folder `project`
// and offers the product's layout and the standard one as file types, `layout`
// selected; ".csv" is added to a name that does not end with it; an existing file
// is only replaced after Yes to message 21. A failed export is shown with its file
// and reason. Returns the layout chosen in the dialog; nothing when it was cancelled.
std::optional<EdeLayout> BACnet_EDE_File(const Catalogue& catalogue, Prompter& prompter,
                                         const std::filesystem::path& project,
                                         std::string_view project_name, EdeLayout layout);

} // namespace tessaril
