#pragma once
// Saving a scan as the configuration's M-Bus network file: every scanned slave
// becomes a node and every decoded record a variable, replacing or appending.

#include "core/scan/slave_mbus.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace tessaril {

// The saving options the Scan & Decode window gathers.
struct TSaveConfXML {
    std::int32_t Append = 0;       // 1 append to the existing file, 0 replace it
    std::int32_t Mod_Start = 1;    // first register number of the ModReg count
    std::int32_t Node_ID_Type = 0; // 0 primary address, 1 secondary address
    std::int32_t SND_NKE = 0;
    std::int32_t Reset_App = 0;
    std::int32_t Cut_After = 3;    // frames read from one meter; saved as that number minus one
    std::filesystem::path File_Name;
};

// The network dimension index of a data field code (255 for none).
[[nodiscard]] std::uint8_t Dim_Of(std::uint8_t dimension);

// The registers a variable occupies in the ModReg count.
[[nodiscard]] std::int32_t Registers_Of(const TVariable_MBus& variable);

// Writes `slaves` to options.File_Name. False, writing nothing, when the list is
// empty; an error naming the file when it cannot be read (append) or written.
[[nodiscard]] std::expected<bool, std::string> Save_XML_Conf_Wired(
    const WiredSlaveList& slaves, const TSaveConfXML& options, bool check_bcd);

} // namespace tessaril
