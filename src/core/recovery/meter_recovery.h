#pragma once
// Giving the meters read back from node records what only the object table
// holds: which object group each variable is in, the descriptions (from the
// object names) and the engineering units.

#include "core/bank_image/object_group.h"
#include "core/compiler/meter_model.h"
#include "core/image_inspection/image_parts.h"
#include "core/mbus_network/network_records.h"
#include "core/mbus_network/wireless_attributes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tessaril::compiler {

// One meter being recovered: the network node its records give, and what the
// records say of where its values lie.
struct RecoveredMeter {
    TNodo node;
    WirelessAttributes wireless;
    std::uint32_t node_state_offset = 0;     // Add_NS
    std::uint32_t ident_offset = 0;          // Add_IN
    std::vector<std::uint32_t> data_offsets; // one per variable
    std::vector<std::optional<ObjectGroup>> groups; // one per variable, once known
    bool described = false;                  // the description came from an object name
    std::vector<bool> variables_described;   // the same for each variable
};

// The recovered meter of a wired meter's records.
RecoveredMeter recovered_meter(const TMBus_Nodo& meter);

// The object table the meters' objects are in.
struct ObjectSource {
    std::optional<std::vector<ObjectRecord>> records; // none when the images hold no object table
    GroupCounts counts;
    ImageGeneration generation;
    // The records of wireless meters follow those of the given meters in each
    // group, with no node records of their own (the ESP32 images).
    bool unrecorded_meters_follow = false;
};

// An object that belongs to no recovered meter.
struct UnownedObject {
    ObjectGroup group;
    ObjectRecord record;
};

// Decides the group of every variable of `meters` (in data-offset order) and,
// with an object table, takes their descriptions and units from it; returns the
// objects of meters without records. An ImageFault when the table and the
// records disagree.
std::vector<UnownedObject> resolve_objects(std::vector<RecoveredMeter>& meters, const ObjectSource& source);

} // namespace tessaril::compiler
