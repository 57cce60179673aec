#include "core/shell/letter_case.h"

#include "core/common/text_codec.h"

#include <array>

namespace tessaril {
namespace {

// A run of capital letters. With `alternating`, capitals and small letters take
// turns (the capital first) and each small letter follows its capital.
struct CaseRange {
    char16_t first;
    char16_t last;
    char16_t to_small;  // distance from a capital to its small letter
    bool alternating;
};

constexpr std::array kCapitals = {
    CaseRange{0x0041, 0x005A, 0x20, false},  // Basic Latin
    CaseRange{0x00C0, 0x00D6, 0x20, false},  // Latin-1, before the multiplication sign
    CaseRange{0x00D8, 0x00DE, 0x20, false},
    CaseRange{0x0100, 0x012F, 1, true},      // Latin Extended-A
    CaseRange{0x0132, 0x0137, 1, true},
    CaseRange{0x0139, 0x0148, 1, true},
    CaseRange{0x014A, 0x0177, 1, true},
    CaseRange{0x0179, 0x017E, 1, true},
    CaseRange{0x0391, 0x03A1, 0x20, false},  // Greek
    CaseRange{0x03A3, 0x03AB, 0x20, false},
    CaseRange{0x0400, 0x040F, 0x50, false},  // Cyrillic
    CaseRange{0x0410, 0x042F, 0x20, false},
    CaseRange{0x0460, 0x0481, 1, true},
    CaseRange{0x048A, 0x04BF, 1, true},
};

// Latin capital Y with diaeresis, whose small letter lies in Latin-1.
constexpr char16_t kCapitalYDiaeresis = 0x0178;
constexpr char16_t kSmallYDiaeresis = 0x00FF;

char16_t to_small(char16_t unit)
{
    if (unit == kCapitalYDiaeresis)
        return kSmallYDiaeresis;
    for (const auto& range : kCapitals) {
        if (unit < range.first || unit > range.last)
            continue;
        if (range.alternating && (unit - range.first) % 2 != 0)
            return unit;
        return static_cast<char16_t>(unit + range.to_small);
    }
    return unit;
}

} // namespace

std::u16string fold_case(std::string_view utf8)
{
    auto units = utf8_to_utf16(utf8);
    for (auto& unit : units)
        unit = to_small(unit);
    return units;
}

bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    return fold_case(a) == fold_case(b);
}

bool less_ignoring_case(std::string_view a, std::string_view b)
{
    const auto fa = fold_case(a);
    const auto fb = fold_case(b);
    return fa != fb ? fa < fb : a < b;
}

} // namespace tessaril
