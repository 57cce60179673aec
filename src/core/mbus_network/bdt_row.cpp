/*
 * Text tests on a broadcast table row, used by the checks, the save and the paste.
 */
#include "core/mbus_network/bdt_row.h"

#include <algorithm>

namespace tessaril {

bool is_rule_in_force(const BdtRow& row)
{
    return row.Enable == "Y" || row.Enable == "y";
}

bool is_blank_cell(std::string_view text)
{
    // Only characters with codes up to space count as blank; an empty text is blank too.
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

bool holds_rule_data(const BdtRow& row)
{
    return !is_blank_cell(row.IP_Address) || !is_blank_cell(row.SubNet_Mask)
           || !is_blank_cell(row.Port) || !is_blank_cell(row.Mnemonic);
}

bool has_blank_address(const BdtRow& row)
{
    return is_blank_cell(row.IP_Address);
}

} // namespace tessaril
