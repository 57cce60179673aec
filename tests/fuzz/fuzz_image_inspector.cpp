// Fuzz target for the bank image inspector: the first byte picks the image name,
// the rest is the image. Fixed-size images are zero-filled or cut to their size
// so the layouts behind the size check are reached.

#include "core/image_inspection/image_inspector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct Kind {
    const char* name;
    std::size_t size; // 0: as given
};

constexpr Kind kKinds[] = {
    {"bank1.bin", 0},       {"bank2.bin", 0x10800},     {"bank2.bin", 0xC800},
    {"bank3.bin", 165880},  {"bank1_ESP32.bin", 2048},  {"bank2_ESP32.bin", 131064},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto& kind = kKinds[data[0] % std::size(kKinds)];
    std::vector<std::uint8_t> image(data + 1, data + size);
    if (kind.size != 0)
        image.resize(kind.size);
    const auto inspection = tessaril::compiler::inspect_image_bytes(kind.name, image);
    if (inspection) {
        (void)inspection->listing.to_json();
        (void)inspection->listing.to_text();
    }
    return 0;
}
