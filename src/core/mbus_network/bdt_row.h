#pragma once
// One rule of the BACnet broadcast distribution table, as the table's cells and
// the attributes of BACnet_BDT.xml hold it: every value is text, kept as typed.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tessaril {

inline constexpr std::size_t kBdtRowCount = 10;

// The longest IP address the table's cell accepts.
inline constexpr std::size_t kBdtIpAddressMaxLength = 15;

struct BdtRow {
    std::string Enable;      // "Y" (either case) marks a rule in force
    std::string IP_Address;  // dotted quad of the peer broadcast management device
    std::string SubNet_Mask; // dotted quad
    std::string Port;        // integer 0 to 65535
    std::string Mnemonic;    // free description

    bool operator==(const BdtRow&) const = default;
};

using BdtRows = std::array<BdtRow, kBdtRowCount>;

// A row as the table shows it before anything is loaded: in force, all else empty.
inline BdtRow reset_bdt_row()
{
    BdtRow row;
    row.Enable = "Y";
    return row;
}

// Whether the row's Enable text is "Y" in either letter case.
bool is_rule_in_force(const BdtRow& row);

// Whether a cell holds nothing but blanks and control characters.
bool is_blank_cell(std::string_view text);

// Whether the row holds an address, a mask, a port or a mnemonic; its Enable cell
// does not count.
bool holds_rule_data(const BdtRow& row);

// Whether the row's IP Address, with blanks and control characters around it removed,
// is empty: such a row is neither checked nor saved, and it ends the saved table.
bool has_blank_address(const BdtRow& row);

} // namespace tessaril
