#pragma once
// Which update dialog a compiled configuration goes to: the converters with an
// Ethernet port are updated through the external Ethernet updater, the serial
// MS/TP converter through the serial updater.

#include <filesystem>

namespace tessaril {

enum class UpdateRoute {
    Ethernet, // BACnet/IP, and MS/TP on the hardware with an Ethernet port
    Serial,   // MS/TP on the first-generation hardware
};

// The BACnet_Type of the communication file `File_ParGen`, read as the compiler
// reads it; 0 when the file is missing, unreadable, or has no number there.
[[nodiscard]] int Get_Type_BACnet(const std::filesystem::path& File_ParGen);

// The dialog for a BACnet type: Ethernet for 0 and 2, serial for any other value.
[[nodiscard]] UpdateRoute update_route(int bacnet_type);

} // namespace tessaril
