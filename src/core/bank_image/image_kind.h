#pragma once
// The kinds of bank image, told apart by file name and by size or layout.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace tessaril::compiler {

enum class ImageKind : std::uint8_t {
    Bank3,                // Q618 device image
    Bank1Esp32,           // ESP32 device settings
    Bank2Esp32,           // ESP32 device objects and meters
    FirstGenerationBank1, // first-generation settings and meters
    MstpBank1,            // MS/TP serial device image
    FirstGenerationBank2, // first-generation objects
};

// The file name images of `kind` carry.
std::string_view image_file_name(ImageKind kind);

// What an image of `kind` is, for listings and messages.
std::string_view image_description(ImageKind kind);

// Whether two file names are the same, ignoring letter case.
bool same_file_name(std::string_view a, std::string_view b);

// Whether `file_name` is the name of a bank image, in any letter case.
bool bank_image_file_name(std::string_view file_name);

// The names of the bank images for a message: "bank1.bin, ... or bank2_ESP32.bin".
std::string bank_image_names();

// The kind of the image named `file_name` holding `bytes`. The error names the
// file and says whether the name or the size and layout is wrong.
[[nodiscard]] std::expected<ImageKind, std::string> recognise_image(std::string_view file_name,
                                                                    std::span<const std::uint8_t> bytes);

} // namespace tessaril::compiler
