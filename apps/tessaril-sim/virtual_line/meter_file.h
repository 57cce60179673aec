#pragma once
// The simulator's description of a virtual M-Bus line: a small JSON file listing
// each meter's primary address, identification number and response frames.
//
//   {"collisions": "garbled",
//    "meters": [{"name": "heat meter", "primary": 5, "id": "12345678",
//                "frames": ["68 1F 1F 68 08 05 72 ...", "..."]}]}
//
// "collisions" ("garbled" or "ack") says how several meters answering one
// selection sound; "id" may be left out and is then read from the first frame.

#include "virtual_line/virtual_converter.h"

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaril::sim {

struct MeterLine {
    std::vector<VirtualMeter> meters;
    CollisionReply collisions = CollisionReply::Garbled;
};

// The line described by `file`; the error names the file, the meter and the reason.
[[nodiscard]] std::expected<MeterLine, std::string> load_meter_file(
    const std::filesystem::path& file);

// The line described by JSON `text`; the error names the meter and the reason.
[[nodiscard]] std::expected<MeterLine, std::string> parse_meter_json(const std::string& text);

} // namespace tessaril::sim
