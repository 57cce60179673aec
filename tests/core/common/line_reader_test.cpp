// Reading lines in pieces: the lines as the input holds them, a last line without
// a line feed, an overlong line cut and the rest of it skipped, lines across the
// pieces read, and a line handed out before the input ends.

#include "core/common/line_reader.h"
#include "core/common/safe_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

struct Read {
    std::string text;
    bool too_long = false;

    bool operator==(const Read&) const = default;
};

void PrintTo(const Read& r, std::ostream* out) { *out << '"' << r.text << '"' << (r.too_long ? " (too long)" : ""); }

// Every line of a file holding `input`, read with lines kept up to `limit` characters.
std::vector<Read> lines_of(const std::string& input, std::size_t limit)
{
    const auto file = fs::temp_directory_path() / ("tessaril_lines_" + std::to_string(::getpid()));
    EXPECT_TRUE(write_file_safely(file, input));
    auto opened = open_regular_file(file);
    EXPECT_TRUE(opened) << opened.error();
    std::vector<Read> lines;
    LineReader reader(opened->descriptor(), limit);
    for (auto line = reader.next(); line && *line; line = reader.next())
        lines.push_back({(*line)->text, (*line)->too_long});
    fs::remove(file);
    return lines;
}

TEST(LineReader, LinesAsTheInputHoldsThem)
{
    const std::string piece_and_more(64 * 1024 + 10, 'x'); // longer than one piece read
    struct Case {
        const char* what;
        std::string input;
        std::size_t limit;
        std::vector<Read> lines;
    };
    const Case cases[] = {
        {"empty input", "", 100, {}},
        {"one line", "68 03\n", 100, {{"68 03"}}},
        {"last line without a line feed", "a\nb", 100, {{"a"}, {"b"}}},
        {"blank lines and a carriage return kept", "\n\r\n\n", 100, {{""}, {"\r"}, {""}}},
        {"overlong line cut, its rest skipped", "abcdefgh\nok\n", 4, {{"abcd", true}, {"ok"}}},
        {"a line of the limit exactly", "abcd\n", 4, {{"abcd"}}},
        {"a line across two pieces", piece_and_more + "\nend", piece_and_more.size(), {{piece_and_more}, {"end"}}},
        {"an overlong line across pieces", piece_and_more + "\nend", 10, {{"xxxxxxxxxx", true}, {"end"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines_of(c.input, c.limit), c.lines) << c.what;
}

// A line is handed out as soon as its line feed has arrived, not when the input ends.
TEST(LineReader, ALineBeforeTheInputEnds)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    LineReader reader(ends[0], 100);
    ASSERT_EQ(::write(ends[1], "first\nsec", 9), 9);
    const auto first = reader.next();
    ASSERT_TRUE(first && *first);
    EXPECT_EQ((*first)->text, "first");
    EXPECT_FALSE(reader.drained()) << "the start of the second line is held";
    ASSERT_EQ(::write(ends[1], "ond\n", 4), 4);
    ::close(ends[1]);
    const auto second = reader.next();
    ASSERT_TRUE(second && *second);
    EXPECT_EQ((*second)->text, "second");
    EXPECT_TRUE(reader.drained());
    const auto end = reader.next();
    ASSERT_TRUE(end);
    EXPECT_FALSE(*end);
    ::close(ends[0]);
}

TEST(LineReader, AnUnreadableInputIsAnError)
{
    const int folder = ::open(fs::temp_directory_path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    LineReader reader(folder, 100);
    const auto line = reader.next();
    ASSERT_FALSE(line);
    EXPECT_EQ(line.error(), std::strerror(EISDIR));
    ::close(folder);
}

} // namespace
} // namespace tessaril
