/*
 * Compiles a recovered project in memory and compares each given image with the compiled image of
 * the same name.
 */
#include "core/recovery/recompilation.h"

#include "core/bank_image/image_kind.h"

#include <algorithm>

namespace tessaril::compiler {

bool Recompilation::same() const
{
    // A refused compile is never the same; all_of over no checks is true.
    return result.status != CompileStatus::Refused && std::ranges::all_of(checks, &ImageCheck::same);
}

Recompilation recompile(const std::filesystem::path& project, std::span<const BankImage> given)
{
    Recompilation out{Build_Bank_Images(project), {}};
    // Unless the compile is Built, no image is checked and checks stays empty.
    if (out.result.status != CompileStatus::Built)
        return out;
    for (const auto& image : given) {
        // An image the compile does not produce stays unrecompiled, so its same() is false.
        ImageCheck check{image.file_name, false, {}};
        const auto again = std::ranges::find_if(out.result.images, [&](const BankImage& other) {
            return same_file_name(other.file_name, image.file_name);
        });
        if (again != out.result.images.end()) {
            check.recompiled = true;
            check.differences = compare_images(image.file_name, image.bytes, again->bytes);
        }
        out.checks.push_back(std::move(check));
    }
    return out;
}

} // namespace tessaril::compiler
