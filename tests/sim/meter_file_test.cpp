/*
 * Checks the meter-file loader three ways. Each example file under examples/meters must load with
 * its expected meter and frame counts, and every frame must pass Frame_Accepted. A hand-written
 * JSON text is read field by field. Each text in a table of broken ones must be refused with an
 * error text that holds a given phrase, and a missing file must be refused with its path in the
 * error.
 */
#include "virtual_line/meter_file.h"

#include "core/scan/telegram_decoder.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tessaril::sim {
namespace {

namespace fs = std::filesystem;

// One example file, the number of meters it must hold, and the number of frames its first meter
// must have.
struct ExampleCase {
    const char* file;
    std::size_t meters;
    std::size_t frames_of_first;
};

class ExampleMeterFiles : public testing::TestWithParam<ExampleCase> {};

TEST_P(ExampleMeterFiles, LoadWithAcceptableFrames)
{
    const auto line = load_meter_file(fs::path(TESSARIL_SOURCE_DIR) / "examples/meters" /
                                      GetParam().file);
    ASSERT_TRUE(line) << line.error();
    ASSERT_EQ(line->meters.size(), GetParam().meters);
    EXPECT_EQ(line->meters[0].frames.size(), GetParam().frames_of_first);
    for (const auto& meter : line->meters)
        for (const auto& frame : meter.frames)
            EXPECT_TRUE(Frame_Accepted(frame));
}

// electricity_meter.json is the case whose first meter has three frames, and line.json the case
// with three meters.
INSTANTIATE_TEST_SUITE_P(Table, ExampleMeterFiles, testing::Values(
    ExampleCase{"heat_meter.json", 1, 1}, ExampleCase{"water_meter.json", 1, 1},
    ExampleCase{"electricity_meter.json", 1, 3}, ExampleCase{"line.json", 3, 1}));

TEST(MeterFile, ReadsFieldsAndTakesAMissingIdFromTheFrame)
{
    // This text differs from the good one below only in its last token, xx in place of EF 16, so
    // one bad hex pair refuses the whole file.
    const auto line = parse_meter_json(R"({"collisions": "ack", "meters": [
        {"primary": 250, "id": "00000012", "frames": ["E5"]},
        {"primary": 0, "frames": ["68 0F 0F 68 08 00 72 78 56 34 12 2D 2C 01 07 00 00 00 00 xx"]}]})");
    EXPECT_FALSE(line) << "xx is not hex";
    const auto good = parse_meter_json(R"({"collisions": "ack", "meters": [
        {"primary": 250, "id": "00000012", "frames": ["E5"]},
        {"primary": 0, "frames": ["68 0F 0F 68 08 00 72 78 56 34 12 2D 2C 01 07 00 00 00 00 EF 16"]}]})");
    ASSERT_TRUE(good) << good.error();
    EXPECT_EQ(good->collisions, CollisionReply::Ack);
    EXPECT_EQ(good->meters[0].primary, 250);
    // The id text "00000012" gives 0x12. The second meter has no id, so it takes 0x12345678 from
    // its frame.
    EXPECT_EQ(good->meters[0].id, 0x12u);
    EXPECT_EQ(good->meters[1].id, 0x12345678u);
}

// error is a phrase the refusal text must contain, not the whole text.
struct BadCase {
    const char* name;
    const char* json;
    const char* error;
};

// Lets GoogleTest name a failing case by its name field instead of dumping the struct's bytes.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class BadMeterFile : public testing::TestWithParam<BadCase> {};

TEST_P(BadMeterFile, IsRefusedWithTheReason)
{
    const auto line = parse_meter_json(GetParam().json);
    ASSERT_FALSE(line);
    EXPECT_NE(line.error().find(GetParam().error), std::string::npos) << line.error();
}

// Meters are counted from 1 in the messages, and a named meter adds its name in parentheses. A
// primary of 251 is refused while 250 is read above, and both "12A" and the nine-digit "123456789"
// fail as "id".
INSTANTIATE_TEST_SUITE_P(Table, BadMeterFile, testing::Values(
    BadCase{"not_json", "{\"meters\": [", "not JSON"},
    BadCase{"no_meters", "{}", "\"meters\" must be a list"},
    BadCase{"bad_collisions", R"({"collisions": "loud", "meters": []})", "\"collisions\""},
    BadCase{"primary_too_high", R"({"meters": [{"primary": 251, "frames": ["E5"]}]})",
            "meter 1: \"primary\""},
    BadCase{"primary_not_whole", R"({"meters": [{"primary": 1.5, "frames": ["E5"]}]})",
            "\"primary\""},
    BadCase{"no_frames", R"({"meters": [{"name": "w", "primary": 1, "frames": []}]})",
            "meter 1 (w): \"frames\""},
    BadCase{"frame_not_text", R"({"meters": [{"primary": 1, "frames": [5]}]})", "not a text"},
    BadCase{"odd_digits", R"({"meters": [{"primary": 1, "frames": ["E5 1"]}]})",
            "lone hexadecimal digit"},
    BadCase{"bad_id", R"({"meters": [{"primary": 1, "id": "12A", "frames": ["E5"]}]})",
            "\"id\""},
    BadCase{"id_too_long", R"({"meters": [{"primary": 1, "id": "123456789", "frames": ["E5"]}]})",
            "\"id\""},
    BadCase{"no_id_short_frame", R"({"meters": [{"primary": 1, "frames": ["E5"]}]})",
            "too short"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeterFile, MissingFileIsNamed)
{
    const auto line = load_meter_file("/nonexistent/meters.json");
    ASSERT_FALSE(line);
    EXPECT_NE(line.error().find("/nonexistent/meters.json"), std::string::npos);
}

} // namespace
} // namespace tessaril::sim
