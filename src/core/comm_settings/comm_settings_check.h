#pragma once
// The checks the Set Communication dialog runs on OK, in their fixed order.

#include "core/comm_settings/comm_settings.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tessaril {

// One refused value: its catalogue message and the ParGen.xml element that holds it.
struct CommSettingsFailure {
    int message;
    std::string_view element;

    bool operator==(const CommSettingsFailure&) const = default;
};

// The catalogue message of the first failing check, or nothing when every value is acceptable.
[[nodiscard]] std::optional<int> Controllo_Dati(const CommSettings& settings);

// Every failing check, in the order the dialog runs them (for reports that list them all).
std::vector<CommSettingsFailure> comm_settings_failures(const CommSettings& settings);

} // namespace tessaril
