#pragma once
// The BACnet engineering units as the report names them, in the reader's
// language: English by the unit catalogue's own names, Italian by a table of its own.

#include "core/shell/catalogue.h"

#include <cstdint>
#include <string_view>

namespace tessaril::report {

enum class UnitLanguage { English, Italian };

// The language of the unit texts for the texts of `catalogue`: the loaded language
// file's language code says it, English unless it is Italian's.
UnitLanguage unit_language(const Catalogue& catalogue);

// The name of unit number `unit` in `language`; "unknown" (or its translation) for
// 207 and any number outside the units.
std::string_view unit_text(std::int32_t unit, UnitLanguage language);

} // namespace tessaril::report
