/*
 * Splits what a descriptor yields into lines while holding one piece at a time: next scans the
 * unread span [start_, end_) for a line feed and calls fill only when that span is used up. Once
 * fill reports the end, ended_ stays set and later calls return nothing.
 */
#include "core/common/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace tessaril {
namespace {

constexpr std::size_t kPieceSize = 64 * 1024;

} // namespace

LineReader::LineReader(int descriptor, std::size_t limit) : descriptor_(descriptor), limit_(limit), piece_(kPieceSize)
{
}

std::expected<bool, std::string> LineReader::fill()
{
    for (;;) {
        const auto got = ::read(descriptor_, piece_.data(), piece_.size());
        if (got > 0) {
            start_ = 0;
            end_ = static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0)
            return false;
        if (errno == EINTR)
            continue;
        // EAGAIN comes from a non-blocking descriptor; poll then waits with no timeout, and a poll
        // cut short by a signal loops back to read.
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return std::unexpected(std::string(std::strerror(errno)));
        // Input that does not block (a descriptor handed over so): wait for more.
        pollfd wait{descriptor_, POLLIN, 0};
        if (::poll(&wait, 1, -1) < 0 && errno != EINTR)
            return std::unexpected(std::string(std::strerror(errno)));
    }
}

std::expected<std::optional<InputLine>, std::string> LineReader::next()
{
    InputLine line;
    bool any = false;
    while (!ended_) {
        if (drained()) {
            const auto more = fill();
            if (!more)
                return std::unexpected(more.error());
            if (!*more) {
                ended_ = true;
                break;
            }
        }
        any = true;
        const auto from = piece_.begin() + static_cast<std::ptrdiff_t>(start_);
        const auto to = piece_.begin() + static_cast<std::ptrdiff_t>(end_);
        const auto feed = std::find(from, to, '\n');
        // room never underflows, as text never grows past limit_. Example: limit 4 and piece
        // "abcdef\n" give six characters before the feed and room 4, so "abcd" is kept, too_long
        // is set and start_ moves past the feed.
        const auto room = limit_ - line.text.size();
        const auto taken = std::min(static_cast<std::size_t>(feed - from), room);
        line.text.append(from, from + static_cast<std::ptrdiff_t>(taken));
        line.too_long = line.too_long || static_cast<std::size_t>(feed - from) > room;
        // Without a line feed start_ reaches end_, so the next pass fills a new piece and the line
        // goes on.
        start_ = static_cast<std::size_t>(feed - piece_.begin());
        if (feed != to) {
            ++start_;
            return line;
        }
    }
    // any stays false only when no byte followed the last line feed, so "a\n" gives one line, then
    // nothing rather than an empty line.
    if (!any)
        return std::nullopt;
    return line;
}

} // namespace tessaril
