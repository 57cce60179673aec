#pragma once
// Saving a scan as the configuration's M-Bus network file: every scanned slave
// becomes a node and every decoded record a variable, replacing or appending.

#include "core/scan/slave_mbus.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace tessaril {

// The saving options the Scan & Decode window gathers.
struct TSaveConfXML {
    std::int32_t Append = 0;       // 1 append to the existing file, 0 replace it
    std::int32_t Mod_Start = 1;    // first register number of the ModReg count
    std::int32_t Node_ID_Type = 0; // 0 primary address, 1 secondary address
    std::int32_t SND_NKE = 0;
    std::int32_t Reset_App = 0;
    std::int32_t Cut_After = 3;    // frames read from one meter; saved as that number minus one
    std::filesystem::path File_Name;
};

// What a save did.
struct SaveOutcome {
    bool written = false;            // the file was written
    std::size_t meters_added = 0;
    std::size_t meters_skipped = 0;  // already in the network: not added again
    std::size_t records_renamed = 0; // given their meter's address so that names stay unique

    explicit operator bool() const { return written; }
    friend bool operator==(const SaveOutcome&, const SaveOutcome&) = default;
};

// The network dimension index of a data field code (255 for none).
[[nodiscard]] std::uint8_t Dim_Of(std::uint8_t dimension);

// The registers a variable occupies in the ModReg count.
[[nodiscard]] std::int32_t Registers_Of(const TVariable_MBus& variable);

// Why the network cannot be saved to `file`: it exists and is not a regular file
// (a folder, a FIFO, a device), or cannot be looked at. Nothing when it is absent
// or a regular file. Never waits on what it looks at.
[[nodiscard]] std::optional<std::string> Save_Target_Problem(const std::filesystem::path& file);

// Writes `slaves` to options.File_Name. Each variable carries the BACnet unit the
// network editor gives its quantity, and its plain-text unit as the bytes the
// meter sent; record names are made unique in the device (Make_Added_Names_Unique).
// A meter is not added again when a wired node of the appended file polls one of
// its two addresses, or a meter written before it in this save is polled with the
// address it would be: those are counted, and when no meter is left (or none was
// scanned) nothing is written. The error names the file when it cannot be read
// (append) or written, or is not a regular file.
[[nodiscard]] std::expected<SaveOutcome, std::string> Save_XML_Conf_Wired(
    const WiredSlaveList& slaves, const TSaveConfXML& options, bool check_bcd);

} // namespace tessaril
