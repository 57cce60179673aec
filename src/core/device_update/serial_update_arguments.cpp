/*
 * Builds the paths of the two updater programs and the serial updater's argument list from the
 * dialog's choices. The program name gets ".exe" only on Windows.
 */
#include "core/device_update/serial_update_arguments.h"

#include "core/bank_image/bank_layout.h"
#include "core/common/utf8_path.h"
#include "core/compiler/bank_compiler.h"

namespace tessaril {
namespace {

#ifdef _WIN32
constexpr std::string_view kProgramSuffix = ".exe";
#else
constexpr std::string_view kProgramSuffix = "";
#endif

std::filesystem::path program_file(const std::filesystem::path& folder, std::string_view name)
{
    // The suffix is appended to the name text, not as a path element, so it stays part of the file
    // name.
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

// Each check box maps to its own code or NO in a fixed position, and both file paths are always
// passed, whatever the boxes say.
std::vector<std::string> serial_updater_arguments(std::string_view port_device, const UpdateChoice& choice,
                                                  const std::filesystem::path& Dir_Master,
                                                  const std::filesystem::path& Path_Project)
{
    // The image the compiler writes, by the compiler's own name for it, so that it
    // is found on file systems that tell letter cases apart.
    return {
        std::string(port_device),
        choice.CB_Firmware ? "FW" : "NO",
        choice.CB_Read_Firm ? "FR" : "NO",
        choice.CB_Conf ? "PW" : "NO",
        choice.CB_Read_Conf ? "PR" : "NO",
        utf8_path(Dir_Master / kSerialFirmwareFile),
        utf8_path(compiler::bank_folder(Path_Project) / compiler::kBank1File),
    };
}

} // namespace tessaril
