/*
 * Finds where an MS/TP image ends inside a larger read of device memory and cuts it out.
 * mstp_image_length reads only the fixed header: it checks the first-node pointer and takes the
 * end of the settings tail as the length. cut_mstp_image checks that length against the bytes
 * read, then locates the image's parts, reporting any ImageFault as error text.
 */
#include "core/image_inspection/mstp_image_end.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/settings_layout.h"
#include "core/image_inspection/image_parts.h"

namespace tessaril::compiler {

std::expected<std::size_t, std::string> mstp_image_length(Bytes head)
{
    if (head.size() < kMstpHeadLength)
        return std::unexpected("the image header needs " + std::to_string(kMstpHeadLength) + " bytes, "
                               + std::to_string(head.size()) + " were read");
    if (read_number(head, mstp::kFirstNode) != mstp::kFirstNodeOffset)
        return std::unexpected(std::string("its header does not point at the first node record"));
    const auto tail = read_number(head, mstp::kSettingsTail);
    // The first-node offset was just checked to equal mstp::kFirstNodeOffset, so a smaller tail
    // offset would lie inside the header.
    if (tail < mstp::kFirstNodeOffset)
        return std::unexpected(std::string("its settings tail offset points into the header"));
    return static_cast<std::size_t>(tail + mstp_tail::kSize);
}

std::expected<std::vector<std::uint8_t>, std::string> cut_mstp_image(Bytes memory)
{
    const auto length = mstp_image_length(memory);
    if (!length)
        return std::unexpected(length.error());
    if (*length > memory.size())
        return std::unexpected("the image header claims " + std::to_string(*length) + " bytes, "
                               + std::to_string(memory.size()) + " were read");
    const auto image = memory.first(*length);
    try {
        // locate_parts throws ImageFault when an offset points past the cut image, and the catch
        // below turns that into the returned error.
        if (!locate_parts(ImageKind::MstpBank1, image).mstp_tail)
            return std::unexpected(std::string("the image has no settings tail"));
    } catch (const ImageFault& fault) {
        return std::unexpected(std::string(fault.what()));
    }
    return std::vector<std::uint8_t>(image.begin(), image.end());
}

} // namespace tessaril::compiler
