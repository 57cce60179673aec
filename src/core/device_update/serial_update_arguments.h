#pragma once
// Starting the serial updater: its program file and its seven arguments.

#include "core/device_update/update_choice.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessaril {

// The firmware file of the serial converter, in the MASTER folder.
inline constexpr std::string_view kSerialFirmwareFile = "sim52310_Ser.sim";

// The serial updater's program file in `Dir_Program`.
std::filesystem::path serial_updater_program(const std::filesystem::path& Dir_Program);

// The external Ethernet updater's program file in `Dir_Program`.
std::filesystem::path ethernet_updater_program(const std::filesystem::path& Dir_Program);

// The seven arguments: port device, FW|NO, FR|NO, PW|NO, PR|NO, firmware file,
// configuration image. Each is one argument; no quoting is needed.
std::vector<std::string> serial_updater_arguments(std::string_view port_device, const UpdateChoice& choice,
                                                  const std::filesystem::path& Dir_Master,
                                                  const std::filesystem::path& Path_Project);

} // namespace tessaril
