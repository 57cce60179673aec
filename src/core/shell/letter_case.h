#pragma once
// Comparing names without regard to letter case, as the file systems of the
// product's users do: configuration folders and language files.

#include <string>
#include <string_view>

namespace tessaril {

// `utf8` as UTF-16 with every capital letter of the Latin, Greek and Cyrillic
// alphabets replaced by its small letter.
std::u16string fold_case(std::string_view utf8);

// True when `a` and `b` differ at most in letter case.
bool equal_ignoring_case(std::string_view a, std::string_view b);

// The order of names in the lists the user picks from: without regard to letter
// case first; names equal but for case keep a fixed order between them.
bool less_ignoring_case(std::string_view a, std::string_view b);

} // namespace tessaril
