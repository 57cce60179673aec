#pragma once
// The comparison of what a converter publishes with what its configuration
// says: one row per object, expected or found, with what differs.

#include "core/bacnet/device_reading.h"
#include "core/bacnet/expected_device.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaril::bacnet {

enum class RowStatus {
    Matches,
    Missing,           // in the configuration, not in the device's object list
    Extra,             // in the device's object list, not in the configuration
    NameDiffers,
    UnitDiffers,
    NameAndUnitDiffer,
};

struct ReportRow {
    ObjectId id;
    std::optional<ExpectedObject> expected;
    std::optional<ObjectReading> read;
    RowStatus status = RowStatus::Matches;
};

struct CheckReport {
    std::uint32_t instance = 0;
    std::string expected_name; // the station name of the configuration
    std::string device_name;   // the name the device gave
    std::vector<ReportRow> rows; // the configuration's objects in its order, then the extra ones

    bool device_name_matches() const { return expected_name == device_name; }
    // Rows whose status is not Matches.
    std::size_t differing() const;
    // The device's name and every object match.
    bool all_match() const { return device_name_matches() && differing() == 0; }
};

// Compares the objects read from the device with those expected.
CheckReport compare_device(const ExpectedDevice& expected, const DeviceReading& read);

// The catalogue message that names a status ("Matches", "Name differs", ...).
int status_message(RowStatus status);
// A fixed name of a status for machine-read output ("matches", "name_differs", ...).
std::string_view status_key(RowStatus status);

// The present value as text, with the unit's name where the object has units.
std::string present_value_text(const ObjectReading& read);

} // namespace tessaril::bacnet
