/*
 * Reads the BACnet type from the communication file and maps it to one of the two update dialogs.
 */
#include "core/device_update/update_route.h"

#include "core/comm_settings/comm_settings.h"
#include "core/compiler/configuration_input.h"

namespace tessaril {

int Get_Type_BACnet(const std::filesystem::path& File_ParGen)
{
    const auto settings = compiler::read_settings_file(File_ParGen);
    // A file that cannot be read falls back to kBACnetIp, which selects the Ethernet route.
    if (!settings)
        return kBACnetIp;
    return settings->number_or("BACnet_Type", kBACnetIp);
}

UpdateRoute update_route(int bacnet_type)
{
    return bacnet_type == kBACnetIp || bacnet_type == kBACnetMstpNew ? UpdateRoute::Ethernet
                                                                     : UpdateRoute::Serial;
}

} // namespace tessaril
