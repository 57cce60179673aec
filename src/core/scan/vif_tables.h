#pragma once
// The value-information code tables of the telegram decoder: the primary VIF
// table, the FD and FB extension tables and the combinable VIFE table. Each row
// covers a range of codes with its text, its index and its power-of-ten scaling.

#include <cstdint>
#include <string_view>

namespace tessaril {

// A row's scaling: the value is multiplied by 10^((code & mask) + offset).
// {0, 0} leaves the value as it is.
struct CodeScale {
    std::uint8_t mask = 0;
    std::int8_t offset = 0;
};

// What a row does besides giving text, index and scaling.
enum class CodeForm : std::uint8_t {
    Number,    // the value is shown as a number
    Date,      // the value is shown as a date / time text chosen by the data field
    SubCode,   // the next VIFE is a sub-code giving the text (VIFE 0x7C)
};

struct CodeRow {
    std::uint8_t first;
    std::uint8_t last;
    std::string_view text;
    std::uint16_t index; // type index for the primary table, VIFE index for the others
    CodeScale scale;
    CodeForm form;
};

// Index of a primary-table row whose VIF has no type.
inline constexpr std::uint16_t kNoIndex = 65535;

// The decimal exponent a row applies to `code`.
[[nodiscard]] constexpr int scale_exponent(const CodeRow& row, std::uint8_t code)
{
    return (code & row.scale.mask) + row.scale.offset;
}

// The row of the primary VIF table for VIF & 0x7F, or nullptr.
[[nodiscard]] const CodeRow* find_primary_vif(std::uint8_t code);

// The row of the FD table for the first VIFE & 0x7F, or nullptr ("Reserved").
[[nodiscard]] const CodeRow* find_fd_vife(std::uint8_t code);

// The row of the FB table for the first VIFE & 0x7F, or nullptr ("Reserved").
[[nodiscard]] const CodeRow* find_fb_vife(std::uint8_t code);

// The row of the combinable VIFE table for VIFE & 0x7F, or nullptr (" - Reserved").
[[nodiscard]] const CodeRow* find_combinable_vife(std::uint8_t code);

// The text a sub-code (after VIFE 0x7C) appends; empty for unknown sub-codes.
[[nodiscard]] std::string_view combinable_sub_code_text(std::uint8_t sub_code);

// The description of the date VIFs 0x6C / 0x6D for a data field code; empty when
// the data field carries no date form.
[[nodiscard]] std::string_view date_vif_description(std::uint8_t data_field);

} // namespace tessaril
