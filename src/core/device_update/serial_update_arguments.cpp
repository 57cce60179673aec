#include "core/device_update/serial_update_arguments.h"

namespace tessaril {
namespace {

#ifdef _WIN32
constexpr std::string_view kProgramSuffix = ".exe";
#else
constexpr std::string_view kProgramSuffix = "";
#endif

std::string utf8(const std::filesystem::path& path)
{
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path program_file(const std::filesystem::path& folder, std::string_view name)
{
    return folder / (std::string(name) + std::string(kProgramSuffix));
}

} // namespace

std::filesystem::path serial_updater_program(const std::filesystem::path& Dir_Program)
{
    return program_file(Dir_Program, "Ser_52310_Update");
}

std::filesystem::path ethernet_updater_program(const std::filesystem::path& Dir_Program)
{
    return program_file(Dir_Program, "Ethernet_Update");
}

std::vector<std::string> serial_updater_arguments(std::string_view port_device, const UpdateChoice& choice,
                                                  const std::filesystem::path& Dir_Master,
                                                  const std::filesystem::path& Path_Project)
{
    // The compiler writes the image as bank1.bin; the name is spelled the same way
    // here so that it is found on file systems that tell letter cases apart.
    return {
        std::string(port_device),
        choice.CB_Firmware ? "FW" : "NO",
        choice.CB_Read_Firm ? "FR" : "NO",
        choice.CB_Conf ? "PW" : "NO",
        choice.CB_Read_Conf ? "PR" : "NO",
        utf8(Dir_Master / kSerialFirmwareFile),
        utf8(Path_Project / "bin" / "bank1.bin"),
    };
}

} // namespace tessaril
