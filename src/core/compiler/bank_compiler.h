#pragma once
// The configuration compiler: turns a configuration folder into the bank images
// the converter runs from, and writes them into the folder's bin/.

#include "core/compiler/configuration_input.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaril::compiler {

enum class CompileStatus : std::uint8_t {
    Refused,     // the configuration cannot be compiled; no image was made
    Built,       // the images are in memory, not yet written
    Written,     // every image was written into bin/
    WriteFailed, // at least one image could not be written
};

struct BankImage {
    std::string file_name;
    std::vector<std::uint8_t> bytes;
};

struct CompileResult {
    CompileStatus status = CompileStatus::Refused;
    std::vector<BankImage> images;     // in the order they are written
    std::vector<std::string> messages; // what to show the user, in order

    // Whether the images in bin/ are the ones of this compile, so a device
    // update may go ahead.
    bool images_written() const { return status == CompileStatus::Written; }
};

// The folder the images are written into.
std::filesystem::path bank_folder(const std::filesystem::path& project);

// Compiles the configuration files of `project` into the bank images, in memory.
[[nodiscard]] CompileResult Build_Bank_Images(const std::filesystem::path& project);

// Compiles configuration files already read.
[[nodiscard]] CompileResult Build_Bank_Images(const ConfigurationInput& input);

// Writes the images of a Built result into `project`'s bin/ folder, each
// replacing its file safely; the result becomes Written or WriteFailed (with
// one message per file that could not be written). Any other result is left
// as it is and nothing is written.
void Write_Bank_Files(const std::filesystem::path& project, CompileResult& result);

// Build_Bank_Images then Write_Bank_Files: the Update Device step's compile.
[[nodiscard]] CompileResult compile_configuration(const std::filesystem::path& project);

} // namespace tessaril::compiler
