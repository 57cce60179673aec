#pragma once
// The built-in English texts of the message catalogue, as data.

#include <span>
#include <string_view>

namespace tessaril {

// One entry of the built-in table: the entry number and its English text.
struct CatalogueDefault {
    int number;
    std::string_view text;
};

// The entries that carry a built-in text, in increasing number order.
std::span<const CatalogueDefault> catalogue_defaults();

} // namespace tessaril
