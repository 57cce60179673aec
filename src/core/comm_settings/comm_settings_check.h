#pragma once
// The checks the Set Communication dialog runs on OK, in their fixed order.

#include "core/comm_settings/comm_settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaril {

// One refused value: its catalogue message and the ParGen.xml element that holds it.
// A text refused for a character that would break a field of the EDE file also
// names the character and the field.
struct CommSettingsFailure {
    int message;
    std::string_view element;
    std::string character = {}; // as a message names it: "';'", "U+000D"
    int field = 0;              // the catalogue caption of the field

    bool operator==(const CommSettingsFailure&) const = default;
};

// The first failing check, or nothing when every value is acceptable.
[[nodiscard]] std::optional<CommSettingsFailure> first_comm_settings_failure(const CommSettings& settings);

// The catalogue message of the first failing check, or nothing when every value is acceptable.
[[nodiscard]] std::optional<int> Controllo_Dati(const CommSettings& settings);

// Every failing check, in the order the dialog runs them (for reports that list them all).
std::vector<CommSettingsFailure> comm_settings_failures(const CommSettings& settings);

} // namespace tessaril
