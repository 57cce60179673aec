// tessaril-cli decode [FILE]: M-Bus frames as hex text in, one JSON object per
// frame out.

#include "cli_command.h"

#include "core/common/safe_file.h"
#include "core/scan/decode_json.h"
#include "core/scan/hex_text.h"
#include "core/scan/telegram_decoder.h"

#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace tessaril::cli {
namespace {

bool is_skipped(const std::string& line)
{
    const auto first = line.find_first_not_of(" \t\r\n");
    return first == std::string::npos || line[first] == '#';
}

std::string decode_line(const std::vector<std::uint8_t>& frame)
{
    if (!Frame_Accepted(frame))
        return std::string(kNotAcceptedJson);
    WiredSlaveList slaves;
    const auto decoded = Decode_Frame(slaves, std::nullopt, frame);
    return Decoded_Frame_Json(slaves.front(), decoded->last_telegram);
}

// Decodes every frame line of `in`; false when a line was not hex bytes.
bool decode_stream(std::istream& in, const std::string& name)
{
    bool all_read = true;
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        if (is_skipped(line))
            continue;
        const auto frame = parse_hex_bytes(line);
        if (!frame) {
            std::cerr << "tessaril-cli decode: " << name << ", line " << number << ": "
                      << frame.error() << '\n';
            all_read = false;
            continue;
        }
        std::cout << decode_line(*frame) << '\n';
    }
    return all_read;
}

} // namespace

int run_decode(std::span<char* const> args)
{
    if (args.size() > 1)
        return kUsage;
    bool all_read = false;
    if (args.empty()) {
        all_read = decode_stream(std::cin, "standard input");
    } else {
        const std::string name = args[0];
        const auto text = read_whole_file(name);
        if (!text) {
            std::cerr << "tessaril-cli decode: " << text.error() << '\n';
            return kInputError;
        }
        std::istringstream in(*text);
        all_read = decode_stream(in, name);
    }
    std::cout.flush();
    return all_read ? kSuccess : kInputError;
}

} // namespace tessaril::cli
