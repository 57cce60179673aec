#pragma once
// Where the parts of each kind of bank image lie: settings blocks, node blocks
// and their trailers, object records and name pool, wireless meter table and
// broadcast table. The inspector lists these parts and the recovery reads them
// back into a configuration, so both find them the same way.

#include "core/bank_image/image_kind.h"
#include "core/bank_image/image_reading.h"

#include <array>
#include <cstdint>
#include <optional>

namespace tessaril::compiler {

using GroupCounts = std::array<std::uint32_t, 4>;

// A node block and, for the blocks that close with a trailer, where the trailer
// starts: just after the node records, variable records and VIF bytes.
struct NodeBlockPart {
    NodeBlockPlace place;
    std::optional<std::size_t> trailer; // offset within place.block
};

struct ImageParts {
    ImageKind kind = ImageKind::Bank3;
    std::optional<Bytes> settings = {};         // 2048-byte settings block of the newer images
    std::optional<Bytes> legacy_settings = {};  // legacy settings block of the first-generation bank1.bin
    std::optional<NodeBlockPart> wired = {};    // wired node block; every meter of the older images
    std::optional<NodeBlockPart> wireless = {}; // wireless node block of bank3.bin
    std::optional<Bytes> wireless_table = {};
    std::optional<ObjectTablePlace> objects = {}; // group counts set when the image holds them
    std::optional<bool> long_names = {};          // names of up to 32 characters, when the layout tells
    std::optional<Bytes> broadcast = {};
    std::optional<std::size_t> mstp_tail = {};    // offset of the MS/TP settings tail, when there is one
};

// The parts of `image`, an image of `kind`; an ImageFault when an offset or an
// address in it points outside the image.
ImageParts locate_parts(ImageKind kind, Bytes image);

// The group counts of a newer settings block and of a legacy settings block.
GroupCounts settings_group_counts(Bytes settings_block);
GroupCounts legacy_group_counts(Bytes legacy_block);

} // namespace tessaril::compiler
