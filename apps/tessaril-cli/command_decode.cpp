// tessaril-cli decode [FILE]: M-Bus frames as hex text in, one JSON object per
// frame out. The input is read a piece at a time and each line is decoded and
// written as it comes, so memory stays the same whatever the size of the input.

#include "cli_command.h"

#include "core/common/line_reader.h"
#include "core/common/safe_file.h"
#include "core/scan/decode_json.h"
#include "core/scan/hex_text.h"
#include "core/scan/telegram_decoder.h"

#include <iostream>
#include <string>
#include <unistd.h>

namespace tessaril::cli {
namespace {

// Far more than the hex text of the longest frame, spaced out, takes.
constexpr std::size_t kLineLimit = 64 * 1024;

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

enum class Outcome { AllRead, SomeRefused, Failed };

// Decodes every frame line of `descriptor`, writing each result as it comes;
// the output is flushed before waiting for more input, so a reader of a pipe sees
// each frame's line once its input line has arrived.
Outcome decode_lines(int descriptor, const std::string& name)
{
    LineReader reader(descriptor, kLineLimit);
    Outcome outcome = Outcome::AllRead;
    for (std::size_t number = 1;; ++number) {
        if (reader.drained() && !std::cout.flush()) {
            std::cerr << "tessaril-cli decode: cannot write to standard output\n";
            return Outcome::Failed;
        }
        const auto line = reader.next();
        if (!line) {
            std::cerr << "tessaril-cli decode: cannot read " << name << ": " << line.error() << '\n';
            return Outcome::Failed;
        }
        if (!*line)
            return outcome;
        if ((*line)->too_long) {
            std::cerr << "tessaril-cli decode: " << name << ", line " << number << ": longer than " << kLineLimit
                      << " characters, more than a frame takes\n";
            outcome = Outcome::SomeRefused;
            continue;
        }
        if (is_skipped((*line)->text))
            continue;
        const auto frame = parse_hex_bytes((*line)->text);
        if (!frame) {
            std::cerr << "tessaril-cli decode: " << name << ", line " << number << ": " << frame.error() << '\n';
            outcome = Outcome::SomeRefused;
            continue;
        }
        std::cout << decode_line(*frame) << '\n';
    }
}

} // namespace

int run_decode(std::span<char* const> args)
{
    if (args.size() > 1)
        return kUsage;
    Outcome outcome = Outcome::Failed;
    if (args.empty()) {
        outcome = decode_lines(STDIN_FILENO, "standard input");
    } else {
        const std::string name = args[0];
        const auto file = open_regular_file(name);
        if (!file) {
            std::cerr << "tessaril-cli decode: " << file.error() << '\n';
            return kInputError;
        }
        outcome = decode_lines(file->descriptor(), name);
    }
    if (!std::cout.flush()) {
        std::cerr << "tessaril-cli decode: cannot write to standard output\n";
        return kInputError;
    }
    return outcome == Outcome::AllRead ? kSuccess : kInputError;
}

} // namespace tessaril::cli
