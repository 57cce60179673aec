/*
 * Reads the meter line settings. No settings file gives an empty optional. Each of the three
 * required elements must parse as a number; otherwise the error message says whether it is missing
 * or not numeric.
 */
#include "core/compiler/meter_line.h"

namespace tessaril::compiler {

std::expected<std::optional<MeterLine>, std::string> read_meter_line(const SettingsFile& settings)
{
    if (!settings.exists())
        return std::optional<MeterLine>{};
    MeterLine line;
    const std::pair<const char*, std::int32_t*> required[] = {
        {"Meter_Baud", &line.baud_index},
        {"Meter_Par", &line.parity},
        {"Meter_Req_Delay", &line.request_delay},
    };
    for (const auto& [element, field] : required) {
        const auto text = settings.text(element);
        const auto value = settings.number(element);
        if (!value)
            return std::unexpected(
                std::string(kParGenFile) + ": the element " + element
                + (text ? " holds \"" + std::string(*text) + "\", which is not a number"
                        : " is missing")
                + "; the compile stopped and no bank image was written.");
        *field = *value;
    }
    // This element is optional. When it is absent, the code is 255.
    line.ns_error_code = settings.number_or("Meter_NS_Error_Code", 255);
    return line;
}

} // namespace tessaril::compiler
