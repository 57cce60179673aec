/*
 * Builds the bank images of a configuration in memory, then writes them into its bin folder as one
 * set. Build_Bank_Images reads the meter line from the settings, then builds the newer and then
 * the legacy images; the first failure gives a Refused result that carries only messages.
 * Write_Bank_Files acts only on a Built result and turns it into Written or WriteFailed, so
 * compile_configuration can chain the two without a check in between.
 */
#include "core/compiler/bank_compiler.h"

#include "core/bank_image/bank_layout.h"
#include "core/common/safe_file.h"
#include "core/compiler/legacy_images.h"
#include "core/compiler/newer_images.h"

namespace tessaril::compiler {
namespace {

// A result with the default Refused status, no images and the given messages.
CompileResult refused(std::vector<std::string> messages)
{
    CompileResult result;
    result.messages = std::move(messages);
    return result;
}

} // namespace

std::filesystem::path bank_folder(const std::filesystem::path& project)
{
    return project / "bin";
}

CompileResult Build_Bank_Images(const ConfigurationInput& input)
{
    const auto line = read_meter_line(input.settings);
    if (!line)
        return refused({line.error()});
    // The newer images are built first, so when both builds would fail, only the newer images'
    // errors are reported.
    auto newer = build_newer_images(input, *line);
    if (!newer)
        return refused(std::move(newer.error()));
    auto legacy = build_legacy_images(input, *line);
    if (!legacy)
        return refused(std::move(legacy.error()));

    CompileResult result;
    result.status = CompileStatus::Built;
    // The images go into the list in this fixed order, which is also the order they are written;
    // bank2 is the only image that may be absent.
    result.images.push_back({std::string(kBank1File), std::move(legacy->bank1)});
    if (legacy->bank2)
        result.images.push_back({std::string(kBank2File), std::move(*legacy->bank2)});
    result.images.push_back({std::string(kBank3File), std::move(newer->bank3)});
    result.images.push_back({std::string(kBank1Esp32File), std::move(newer->bank1_esp32)});
    result.images.push_back({std::string(kBank2Esp32File), std::move(newer->bank2_esp32)});
    return result;
}

CompileResult Build_Bank_Images(const std::filesystem::path& project)
{
    const auto input = read_configuration(project);
    if (!input)
        return refused({input.error() + "; the compile stopped and no bank image was written."});
    return Build_Bank_Images(*input);
}

void Write_Bank_Files(const std::filesystem::path& project, CompileResult& result)
{
    // A Refused, Written or WriteFailed result passes through untouched, so a refused compile
    // never writes a file.
    if (result.status != CompileStatus::Built)
        return;
    const auto folder = bank_folder(project);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        result.status = CompileStatus::WriteFailed;
        result.messages.push_back("Cannot create the folder \"" + folder.string()
                                  + "\": " + error.message());
        return;
    }
    // The images are one set: a device update must never take new and old images together.
    std::vector<FileBytes> files;
    // The views borrow the bytes in result.images, which must stay unchanged until
    // write_files_together returns.
    for (const auto& image : result.images)
        files.push_back({folder / image.file_name,
                         std::string_view(reinterpret_cast<const char*>(image.bytes.data()),
                                          image.bytes.size())});
    if (const auto written = write_files_together(files); !written) {
        result.status = CompileStatus::WriteFailed;
        result.messages.push_back(written.error() + "; the images in \"" + folder.string()
                                  + "\" are left as they were.");
        return;
    }
    result.status = CompileStatus::Written;
}

CompileResult compile_configuration(const std::filesystem::path& project)
{
    auto result = Build_Bank_Images(project);
    Write_Bank_Files(project, result);
    return result;
}

} // namespace tessaril::compiler
