#pragma once
// Reading text line by line from a file descriptor in pieces, so that memory
// holds one line and one piece whatever the size of the input.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace tessaril {

// One line of the input, without its line feed.
struct InputLine {
    std::string text;      // the line, or its first `limit` characters when it is longer
    bool too_long = false; // the line was longer than the limit; the rest of it was skipped
};

class LineReader {
public:
    // Reads from `descriptor` (not owned); a line is kept up to `limit` characters.
    LineReader(int descriptor, std::size_t limit);

    // The next line, or nothing at the end of the input (a last line without a
    // line feed is a line). The error says why the input could not be read.
    [[nodiscard]] std::expected<std::optional<InputLine>, std::string> next();

    // Whether every piece read so far has been handed out as lines, so that the
    // next call of `next` reads (and may wait for) more input.
    bool drained() const { return start_ == end_; }

private:
    // Reads the next piece; false at the end of the input.
    std::expected<bool, std::string> fill();

    int descriptor_;
    std::size_t limit_;
    std::vector<char> piece_;
    std::size_t start_ = 0; // unread part of piece_: [start_, end_)
    std::size_t end_ = 0;
    bool ended_ = false;
};

} // namespace tessaril
