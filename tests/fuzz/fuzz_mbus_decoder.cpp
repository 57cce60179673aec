// Feeds arbitrary bytes to the telegram decoder: once as a received frame (through
// frame acceptance, as the scan does) and once as a bare run of data records, so
// that inputs need not carry a valid checksum to reach the record loop.

#include "core/scan/decode_json.h"
#include "core/scan/telegram_decoder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A buffer of exactly the input's size, so a read past it is caught.
    const auto copy = std::make_unique<std::uint8_t[]>(size);
    std::copy(data, data + size, copy.get());
    const std::span<const std::uint8_t> bytes(copy.get(), size);

    tessaril::WiredSlaveList slaves;
    if (tessaril::Frame_Accepted(bytes)) {
        const auto decoded = tessaril::Decode_Frame(slaves, std::nullopt, bytes);
        if (!decoded)
            __builtin_trap();
        (void)tessaril::Decoded_Frame_Json(slaves[decoded->index], decoded->last_telegram);
    }
    std::vector<tessaril::TVariable_MBus> list;
    (void)tessaril::Decode_Records(list, bytes, static_cast<std::ptrdiff_t>(size) - 1);
    return 0;
}
