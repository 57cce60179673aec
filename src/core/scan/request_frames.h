#pragma once
// The M-Bus request frames a scan sends through the converter, and the line
// settings frame of the gateway.

#include <array>
#include <cstdint>
#include <vector>

namespace tessaril {

// The C-field choice of the scan options: a fixed C field (0x5X or 0x7X) or the
// alternating frame-count bit.
struct CFieldChoice {
    bool Fix_C_Field = false;
    int Fix_C_Field_Value = 0; // 0: 0x5X, 1: 0x7X
};

// The eight search digits D1 (most significant) to D8: 0 to 9, or kFreeDigit.
using SearchDigits = std::array<int, 8>;
inline constexpr int kFreeDigit = -1;

// SND_NKE short frame to `address`.
[[nodiscard]] std::vector<std::uint8_t> Build_SND_NKE(std::uint8_t address);

// REQ_UD2 short frame to `address`; the frame-count bit follows `frames_read`
// (0x7B when even, 0x5B when odd) unless the C field is fixed.
[[nodiscard]] std::vector<std::uint8_t> Build_REQ_UD2(std::uint8_t address, int frames_read,
                                                    CFieldChoice c);

// Application reset to `address`, with the sub-code `sub_code` (0..255) or none (-1).
[[nodiscard]] std::vector<std::uint8_t> Build_App_Reset(std::uint8_t address, int sub_code,
                                                      CFieldChoice c);

// Selection by secondary address: the digits as identification mask, every other
// field a wildcard.
[[nodiscard]] std::vector<std::uint8_t> Build_Selection(const SearchDigits& digits,
                                                      CFieldChoice c);

// The gateway's line settings frame: "Varnel_S_M:", baud rate big-endian, ",",
// parity byte (0 none, 2 even, 1 odd for the parity index 0, 1, 2).
[[nodiscard]] std::vector<std::uint8_t> Build_Serial_Settings(std::int32_t baudrate,
                                                            std::int32_t parity);

} // namespace tessaril
