#pragma once
// Decoding of the meters' long response frames (variable data structure) into
// the slave and variable records of a scan. Every read is bounded by the frame.

#include "core/scan/slave_mbus.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessaril {

// Whether `frame` is an acceptable response frame: start bytes, equal L fields,
// stop byte, checksum and more than 21 bytes.
[[nodiscard]] bool Frame_Accepted(std::span<const std::uint8_t> frame);

// DIFEs and VIFEs a record keeps, and VIFEs interpreted, at most.
inline constexpr std::size_t kMaxExtensions = 10;

// The LVAR bytes 00 to this one announce an ASCII string of that many characters.
inline constexpr std::uint8_t kLastAsciiLvar = 0xBF;

// The data bytes (App_Data_Val) and VIFEs (App_Vife_Val) of the record being
// interpreted. Reading past what the record holds gives 0.
struct RecordBytes {
    std::span<const std::uint8_t> App_Data_Val;
    std::span<const std::uint8_t> App_Vife_Val;

    [[nodiscard]] std::uint8_t data(std::size_t i) const
    {
        return i < App_Data_Val.size() ? App_Data_Val[i] : 0;
    }
    [[nodiscard]] std::uint8_t vife(std::size_t i) const
    {
        return i < App_Vife_Val.size() ? App_Vife_Val[i] : 0;
    }
};

struct DecodedFrame {
    std::size_t index = 0;      // the slave's index in the list
    bool last_telegram = true;  // false when the meter has more records in a further frame
};

// Decodes an accepted frame into `slaves`: without `index` a new slave is made from
// the fixed header and appended; with it, the records join that slave's variables.
// An error when the frame is not accepted or the index is not in the list.
[[nodiscard]] std::expected<DecodedFrame, std::string> Decode_Frame(
    WiredSlaveList& slaves, std::optional<std::size_t> index, std::span<const std::uint8_t> frame);

// Appends one variable per kept record of `records[0 .. last_index]` to `list`;
// false when a DIF 0x1F said that more records follow in the next frame.
[[nodiscard]] bool Decode_Records(std::vector<TVariable_MBus>& list,
                                  std::span<const std::uint8_t> records, std::ptrdiff_t last_index);

// Fills type_data, Type_Data_Vife, Desc_Type_Data and ValueStr of `variable`.
void Decode_Value_Info(std::uint8_t vif, std::uint8_t first_vife, TVariable_MBus& variable,
                       std::uint8_t lvar, std::uint8_t data_field, const RecordBytes& bytes);

// The BCD number of the first `n` bytes of `data`, least significant byte first; a
// top nibble 0xF in the last byte is a minus sign.
[[nodiscard]] std::int64_t BCD_Value(std::size_t n, std::span<const std::uint8_t> data);

// The three letters of a manufacturer field; "?" for a letter out of A to Z.
[[nodiscard]] std::string Trova_Man(std::int32_t code);

} // namespace tessaril
