#pragma once
// Comparing two versions of a bank image byte for byte, and naming the parts of
// its layout in which they differ.

#include "core/bank_image/image_reading.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessaril::compiler {

struct ImageDifference {
    std::string part;  // a region of the image, or a field of a settings block
    std::size_t first; // offset of the first byte that differs
    std::size_t bytes; // how many bytes of the part differ
};

// Where `other` differs from `image` (named `file_name`), part by part in offset
// order, with a last entry when their lengths differ; empty when they are equal.
[[nodiscard]] std::vector<ImageDifference> compare_images(std::string_view file_name, Bytes image, Bytes other);

// "part (N bytes from offset 0x...)", for a listing of differences.
std::string difference_text(const ImageDifference& difference);

} // namespace tessaril::compiler
