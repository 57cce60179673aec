// Tessaril.xml may be edited by hand or damaged: any bytes must read without a
// fault, and whatever was read must survive being written and read again.
#include "core/shell/program_settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tessaril;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto settings = parse_program_settings(bytes);
    if (parse_program_settings(program_settings_xml(settings)) != settings)
        std::abort();
    return 0;
}
