/*
 * Builds the byte vectors of the M-Bus requests and of the gateway's line settings command. Two
 * helpers assemble short and long frames and append the checksum and the stop byte. The public
 * builders choose the C field, address, CI and data, and the CFieldChoice decides the C field.
 */
#include "core/scan/request_frames.h"

#include "core/common/byte_order.h"
#include "core/scan/gateway.h"
#include "core/scan/mbus_wire.h"

#include <string_view>

namespace tessaril {
namespace {

std::vector<std::uint8_t> short_frame(std::uint8_t c, std::uint8_t address)
{
    std::vector<std::uint8_t> frame{mbus::kShortStart, c, address};
    // The checksum covers only C and A: Build_SND_NKE(5) gives 10 40 05 45 16.
    frame.push_back(mbus::checksum(std::span(frame).subspan(1)));
    frame.push_back(mbus::kStop);
    return frame;
}

// A long frame with C, A, CI and `data`.
std::vector<std::uint8_t> long_frame(std::uint8_t c, std::uint8_t address, std::uint8_t ci,
                                     const std::vector<std::uint8_t>& data)
{
    // L counts C, A and CI plus the data bytes. The checksum starts at index 4, the C field, after
    // the 68 L L 68 header.
    const auto length = static_cast<std::uint8_t>(3 + data.size());
    std::vector<std::uint8_t> frame;
    frame.reserve(data.size() + 9); // the header, the data, the checksum and the stop byte
    frame.assign({mbus::kLongStart, length, length, mbus::kLongStart, c, address, ci});
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(mbus::checksum(std::span(frame).subspan(4)));
    frame.push_back(mbus::kStop);
    return frame;
}

// The C field of the application reset and the selection.
std::uint8_t send_c_field(CFieldChoice c)
{
    // The result is 0x53 only when the C field is fixed to 0x5X. Without a fixed C field these
    // frames always use 0x73 and do not alternate.
    return c.Fix_C_Field && c.Fix_C_Field_Value == 0 ? mbus::kSndUdFcbClear : mbus::kSndUdFcbSet;
}

std::uint8_t digit_pair(int high, int low)
{
    // A free digit (-1) becomes the nibble F.
    const auto nibble = [](int digit) { return digit < 0 ? 0x0F : digit & 0x0F; };
    return static_cast<std::uint8_t>(nibble(high) << 4 | nibble(low));
}

} // namespace

std::vector<std::uint8_t> Build_SND_NKE(std::uint8_t address)
{
    return short_frame(mbus::kSndNke, address);
}

std::vector<std::uint8_t> Build_REQ_UD2(std::uint8_t address, int frames_read, CFieldChoice c)
{
    // When the C field is not fixed, frames_read 0 gives 0x7B and 1 gives 0x5B.
    const bool seven = c.Fix_C_Field ? c.Fix_C_Field_Value == 1 : frames_read % 2 == 0;
    return short_frame(seven ? mbus::kReqUd2Even : mbus::kReqUd2Odd, address);
}

std::vector<std::uint8_t> Build_App_Reset(std::uint8_t address, int sub_code, CFieldChoice c)
{
    std::vector<std::uint8_t> data;
    // A negative sub-code sends no data byte, so L is 3.
    if (sub_code >= 0)
        data.push_back(static_cast<std::uint8_t>(sub_code));
    return long_frame(send_c_field(c), address, mbus::kCiAppReset, data);
}

std::vector<std::uint8_t> Build_Selection(const SearchDigits& d, CFieldChoice c)
{
    // The least significant pair goes first: digits 1 to 8 give 78 56 34 12, then four FF bytes.
    return long_frame(send_c_field(c), mbus::kSelectedSlave, mbus::kCiSelection,
                      {digit_pair(d[6], d[7]), digit_pair(d[4], d[5]), digit_pair(d[2], d[3]),
                       digit_pair(d[0], d[1]), 0xFF, 0xFF, 0xFF, 0xFF});
}

std::vector<std::uint8_t> Build_Serial_Settings(std::int32_t baudrate, std::int32_t parity)
{
    constexpr std::uint8_t kParityBytes[] = {0, 2, 1};
    std::vector<std::uint8_t> frame(kSettingsPrefix.begin(), kSettingsPrefix.end());
    // Four bytes after the prefix are set aside for store_be32 to fill: 2400 becomes 00 00 09 60.
    frame.resize(kSettingsPrefix.size() + 4);
    store_be32(frame, kSettingsPrefix.size(), static_cast<std::uint32_t>(baudrate));
    frame.push_back(',');
    // A parity index outside 0 to 2 gives the byte 0.
    frame.push_back(parity >= 0 && parity <= 2 ? kParityBytes[parity] : 0);
    return frame;
}

} // namespace tessaril
