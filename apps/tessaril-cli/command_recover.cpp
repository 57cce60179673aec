// tessaril-cli recover IMAGE_OR_BIN_DIR NEW_PROJECT_DIR: rebuilds a configuration
// from its bank images in a new folder, compiles it, and says whether the images
// come out the same, byte for byte.

#include "cli_command.h"

#include "core/bank_image/image_kind.h"
#include "core/compiler/bank_compiler.h"
#include "core/image_inspection/image_comparison.h"
#include "core/recovery/recovered_files.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace tessaril::cli {
namespace {

using compiler::BankImage;

// Compares every image given with the one the recovered configuration compiled;
// true when all are the same.
bool report_comparison(const std::vector<BankImage>& given, const compiler::CompileResult& result)
{
    bool same = true;
    for (const auto& image : given) {
        const auto recompiled = std::ranges::find_if(result.images, [&](const BankImage& other) {
            return compiler::same_file_name(other.file_name, image.file_name);
        });
        if (recompiled == result.images.end()) {
            std::cout << image.file_name << ": the recovered configuration compiles no such image\n";
            same = false;
            continue;
        }
        const auto differences = compiler::compare_images(image.file_name, image.bytes, recompiled->bytes);
        if (differences.empty()) {
            std::cout << image.file_name << ": the same, byte for byte\n";
            continue;
        }
        same = false;
        std::cout << image.file_name << ": differs in\n";
        for (const auto& difference : differences)
            std::cout << "  " << compiler::difference_text(difference) << '\n';
    }
    return same;
}

} // namespace

int run_recover(std::span<char* const> args)
{
    if (args.size() != 2)
        return kUsage;
    const std::filesystem::path project = args[1];
    auto images = compiler::read_bank_images(args[0]);
    if (!images) {
        std::cerr << "tessaril-cli: " << images.error() << '\n';
        return kInputError;
    }
    const auto recovered = compiler::recover_configuration(*images);
    if (!recovered) {
        std::cerr << "tessaril-cli: " << recovered.error() << "; nothing was written\n";
        return kInputError;
    }
    if (const auto created = compiler::create_recovered_configuration(project, *recovered); !created) {
        std::cerr << "tessaril-cli: " << created.error().message << '\n';
        return kInputError;
    }
    std::cout << "Recovered the configuration " << project.string() << '\n';
    const auto result = compiler::compile_configuration(project);
    for (const auto& message : result.messages)
        std::cerr << message << '\n';
    if (!result.images_written()) {
        std::cerr << "tessaril-cli: the recovered configuration did not compile\n";
        return kInputError;
    }
    const bool same = report_comparison(*images, result);
    std::cout << "What the images could not carry:\n";
    for (const auto& note : recovered->notes)
        std::cout << "  " << compiler::note_text(note) << '\n';
    if (!same) {
        std::cerr << "tessaril-cli: the recovered configuration compiles to other images\n";
        return kInputError;
    }
    return kSuccess;
}

} // namespace tessaril::cli
