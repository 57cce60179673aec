#pragma once
// Recovering the M-Bus network from the node blocks and object tables of the
// images: the meters of the newer images (wired and wireless apart) or of the
// older ones (every meter as wired, in file order), and both together when both
// are given, with notes of what the images could not carry.

#include "core/recovery/meter_recovery.h"
#include "core/recovery/recovery_note.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaril::compiler {

// The meters of one kind of image (or pair of images).
struct MeterImage {
    std::string file_name;                  // the image the node records are in, for messages
    NodeBlockPart wired;                    // every meter of the older images
    std::optional<NodeBlockPart> wireless;  // bank3.bin only
    std::optional<Bytes> wireless_table;    // bank3.bin only
    ObjectSource objects;
    std::optional<std::size_t> name_limit;  // when the images hold object names
};

struct NetworkSources {
    std::optional<MeterImage> newer;  // bank3.bin, or the ESP32 pair
    std::optional<MeterImage> legacy; // a first-generation or MS/TP bank1.bin
    std::string images;               // the images read, for the notes
};

struct RecoveredNetwork {
    std::vector<TNodo> nodes;
    std::vector<WirelessAttributes> wireless; // one per node
    std::vector<RecoveryNote> notes;
};

// The network of `sources`; an ImageFault naming the image when its records
// contradict each other.
RecoveredNetwork recover_network(const NetworkSources& sources);

} // namespace tessaril::compiler
