#pragma once
// Recovering a configuration from its bank images: the communication settings,
// the M-Bus network and the broadcast table that compile to the same images,
// with notes of what the images could not carry and what was written instead.

#include "core/comm_settings/comm_settings.h"
#include "core/compiler/bank_compiler.h"
#include "core/mbus_network/bdt_row.h"
#include "core/mbus_network/network_records.h"
#include "core/mbus_network/wireless_attributes.h"
#include "core/recovery/recovery_note.h"

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessaril::compiler {

struct RecoveredConfiguration {
    std::optional<CommSettings> settings;     // nothing: the images were compiled without ParGen.xml
    std::vector<TNodo> nodes;                 // M_Bus.xml, in file order
    std::vector<WirelessAttributes> wireless; // one per node
    std::vector<BdtRow> broadcast_rows;       // BACnet_BDT.xml
    std::vector<std::string> images;          // the file names of the images read
    std::vector<RecoveryNote> notes;          // what the images could not carry
};

// Recovers the configuration `images` were compiled from. Any set that holds
// meters works: a whole bin/ folder, bank3.bin alone, the ESP32 pair, or a
// first-generation bank1.bin (with or without its bank2.bin) or an MS/TP
// bank1.bin. An image that is not a bank image (a wrong name or size, a wrong
// byte sum, an offset outside the image, records that contradict each other), a
// name given twice, or an image given without the one it needs is refused with
// the file name and the reason.
[[nodiscard]] std::expected<RecoveredConfiguration, std::string> recover_configuration(
    std::span<const BankImage> images);

// Whether `image`, an MS/TP bank1.bin read out of a device, is whole: one the
// recovery takes, with its object table, group counts and name addresses agreeing.
// The error says why not (an image whose writing was cut, the rest erased).
[[nodiscard]] std::expected<void, std::string> check_device_image(std::span<const std::uint8_t> image);

} // namespace tessaril::compiler
