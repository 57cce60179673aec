#pragma once
// What the serial update dialog's read from the device asks of the configurator.

#include "core/compiler/bank_compiler.h"

#include <functional>
#include <string>
#include <vector>

namespace tessaril {

// What reading the configuration out of the device asks of the configurator: the
// check of the new configuration's name before the read, and the recovery of the
// image read into a configuration of that name, which then becomes the active one.
// Each shows what it refuses and returns whether it went on.
struct DeviceRecovery {
    std::function<bool(const std::string& name)> name_accepted;
    std::function<bool(const std::string& name, const std::vector<compiler::BankImage>& images)> recover;
};

} // namespace tessaril
