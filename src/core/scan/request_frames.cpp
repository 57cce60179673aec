#include "core/scan/request_frames.h"

#include "core/common/byte_order.h"

#include <numeric>
#include <string_view>

namespace tessaril {
namespace {

constexpr std::uint8_t kSndNke = 0x40;
constexpr std::uint8_t kCiAppReset = 0x50;
constexpr std::uint8_t kCiSelection = 0x52;
constexpr std::uint8_t kSelectionAddress = 0xFD;

std::uint8_t checksum(const std::vector<std::uint8_t>& bytes, std::size_t from)
{
    return static_cast<std::uint8_t>(std::accumulate(bytes.begin() + static_cast<long>(from),
                                                     bytes.end(), 0u));
}

std::vector<std::uint8_t> short_frame(std::uint8_t c, std::uint8_t address)
{
    std::vector<std::uint8_t> frame{0x10, c, address};
    frame.push_back(checksum(frame, 1));
    frame.push_back(0x16);
    return frame;
}

// A long frame with C, A, CI and `data`.
std::vector<std::uint8_t> long_frame(std::uint8_t c, std::uint8_t address, std::uint8_t ci,
                                     const std::vector<std::uint8_t>& data)
{
    const auto length = static_cast<std::uint8_t>(3 + data.size());
    std::vector<std::uint8_t> frame{0x68, length, length, 0x68, c, address, ci};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(checksum(frame, 4));
    frame.push_back(0x16);
    return frame;
}

// The C field of the application reset and the selection.
std::uint8_t send_c_field(CFieldChoice c)
{
    return c.Fix_C_Field && c.Fix_C_Field_Value == 0 ? 0x53 : 0x73;
}

std::uint8_t digit_pair(int high, int low)
{
    const auto nibble = [](int digit) { return digit < 0 ? 0x0F : digit & 0x0F; };
    return static_cast<std::uint8_t>(nibble(high) << 4 | nibble(low));
}

} // namespace

std::vector<std::uint8_t> Build_SND_NKE(std::uint8_t address)
{
    return short_frame(kSndNke, address);
}

std::vector<std::uint8_t> Build_REQ_UD2(std::uint8_t address, int frames_read, CFieldChoice c)
{
    const bool seven = c.Fix_C_Field ? c.Fix_C_Field_Value == 1 : frames_read % 2 == 0;
    return short_frame(seven ? 0x7B : 0x5B, address);
}

std::vector<std::uint8_t> Build_App_Reset(std::uint8_t address, int sub_code, CFieldChoice c)
{
    std::vector<std::uint8_t> data;
    if (sub_code >= 0)
        data.push_back(static_cast<std::uint8_t>(sub_code));
    return long_frame(send_c_field(c), address, kCiAppReset, data);
}

std::vector<std::uint8_t> Build_Selection(const SearchDigits& d, CFieldChoice c)
{
    return long_frame(send_c_field(c), kSelectionAddress, kCiSelection,
                      {digit_pair(d[6], d[7]), digit_pair(d[4], d[5]), digit_pair(d[2], d[3]),
                       digit_pair(d[0], d[1]), 0xFF, 0xFF, 0xFF, 0xFF});
}

std::vector<std::uint8_t> Build_Serial_Settings(std::int32_t baudrate, std::int32_t parity)
{
    constexpr std::string_view kPrefix = "Varnel_S_M:";
    constexpr std::uint8_t kParityBytes[] = {0, 2, 1};
    std::vector<std::uint8_t> frame(kPrefix.begin(), kPrefix.end());
    frame.resize(kPrefix.size() + 4);
    store_be32(frame, kPrefix.size(), static_cast<std::uint32_t>(baudrate));
    frame.push_back(',');
    frame.push_back(parity >= 0 && parity <= 2 ? kParityBytes[parity] : 0);
    return frame;
}

} // namespace tessaril
