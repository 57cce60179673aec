// tessaril-cli inspect IMAGE [--json]: what a bank image gives the converter.

#include "cli_command.h"

#include "core/image_inspection/image_inspector.h"

#include <iostream>
#include <string_view>

namespace tessaril::cli {

int run_inspect(std::span<char* const> args)
{
    // --json counts only as the second of two arguments: "IMAGE --json" gives JSON, while "--json
    // IMAGE" fails this test and the size check returns kUsage.
    const bool json = args.size() == 2 && std::string_view(args[1]) == "--json";
    if (args.size() != 1 && !json)
        return kUsage;
    const auto inspection = compiler::inspect_image(args[0]);
    if (!inspection) {
        std::cerr << "tessaril-cli: " << inspection.error() << '\n';
        return kInputError;
    }
    // The listing is printed before the byte sums are judged, so a damaged image is still shown
    // and then ends with kInputError.
    std::cout << (json ? inspection->listing.to_json() : inspection->listing.to_text());
    if (!inspection->byte_sums_correct) {
        std::cerr << "tessaril-cli: " << args[0]
                  << ": a settings block does not hold its byte sum\n";
        return kInputError;
    }
    return kSuccess;
}

} // namespace tessaril::cli
