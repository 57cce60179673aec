#include "core/serial_updater/update_sequence.h"

#include "core/common/safe_file.h"
#include "core/serial_updater/boot_memory_map.h"

#include "fake_boot_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <unistd.h>

namespace tessaril::boot {

void PrintTo(const StatusCodes& c, std::ostream* out)
{
    *out << '(' << c.init << ',' << c.firmware << ',' << c.project << ')';
}

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using testing::pattern_bytes;

// A worker whose device is a memory array; each operation takes 100 ms of virtual time.
class FakeWorker final : public UpdateWorker {
public:
    void start_worker() override { calls.push_back("start"); }
    int res_connessione() const override { return opens ? 1 : 0; }
    int read_protection() override
    {
        calls.push_back("kind");
        protection_ = opens ? kind : 0;
        return begin();
    }
    std::int32_t protection() const override { return protection_; }
    int write_mem_prg(std::uint8_t section, std::int32_t& Dim, const fs::path& file) override
    {
        calls.push_back("write " + std::to_string(section));
        if (write_result != start_result::kStarted)
            return write_result;
        const auto data = read_whole_file(file).value();
        Dim = static_cast<std::int32_t>(data.size());
        if (!fail_writes)
            std::copy(data.begin(), data.end(), program.begin() + find_section(MemoryType::Program, section)->start);
        failed_ = fail_writes;
        return begin();
    }
    int read_mem_prg(std::uint8_t section, std::int32_t Dim, const fs::path& file) override
    {
        calls.push_back("read " + std::to_string(section) + " " + std::to_string(Dim));
        const auto range = read_range(MemoryType::Program, section, static_cast<std::uint32_t>(Dim));
        std::string bytes(program.begin() + range->start, program.begin() + range->end + 1);
        bytes.resize((bytes.size() + 127) / 128 * 128, '\xFF');
        if (alter_read_back)
            alter_read_back(bytes);
        EXPECT_TRUE(write_file_safely(file, bytes));
        read_back_files.push_back(file);
        failed_ = false;
        return begin();
    }
    bool idle() const override { return busy_ <= milliseconds(0); }
    bool operation_failed() const override { return failed_; }
    int reset_scheda() override
    {
        calls.push_back("reset");
        return start_result::kStarted;
    }

    void advance(milliseconds time) { busy_ -= time; }

    std::int32_t kind = kSerialDeviceKind;
    bool opens = true;
    int write_result = start_result::kStarted;
    bool fail_writes = false;
    std::function<void(std::string&)> alter_read_back;
    std::vector<std::uint8_t> program = std::vector<std::uint8_t>(0x40000, 0xFF);
    std::vector<std::string> calls;
    std::vector<fs::path> read_back_files;

private:
    int begin()
    {
        busy_ = milliseconds(100);
        return start_result::kStarted;
    }

    std::int32_t protection_ = -1;
    milliseconds busy_{0};
    bool failed_ = false;
};

class FakeHost final : public UpdateHost {
public:
    explicit FakeHost(FakeWorker& worker) : worker_(worker) {}

    void Show_Status(int init, int firmware, int project) override
    {
        shown.push_back({init, firmware, project});
    }
    void reset_progress() override {}
    void follow_progress() override {}
    bool wait(milliseconds time) override
    {
        now_ += time;
        worker_.advance(time);
        return !close_at || now_ < *close_at;
    }
    LocalTime now() const override { return {2024, 3, 7, 9, 5, 2, 40}; }

    std::vector<StatusCodes> shown;
    std::optional<milliseconds> close_at;

private:
    FakeWorker& worker_;
    milliseconds now_{0};
};

class Sequence : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tessaril_sequence_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        firmware_ = pattern_bytes(1000, 7);
        image_ = pattern_bytes(600, 9);
        ASSERT_TRUE(write_file_safely(dir_ / "sim52310_Ser.sim", firmware_));
        ASSERT_TRUE(write_file_safely(dir_ / "bank1.bin", image_));
    }
    void TearDown() override { fs::remove_all(dir_); }

    bool run(std::vector<std::string> switches)
    {
        std::vector<std::string> arguments{"/dev/ttyUSB0"};
        arguments.insert(arguments.end(), switches.begin(), switches.end());
        arguments.push_back((dir_ / "sim52310_Ser.sim").string());
        arguments.push_back((dir_ / "bank1.bin").string());
        command_line_ = parse_update_command_line(arguments);
        UpdateSequence sequence(command_line_, worker, host);
        const bool ended = sequence.run();
        final_ = sequence.codes();
        return ended;
    }
    int files_in_folder() const
    {
        return static_cast<int>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}));
    }
    std::string program_at(std::uint32_t address, std::size_t count) const
    {
        return std::string(worker.program.begin() + address,
                           worker.program.begin() + address + static_cast<std::ptrdiff_t>(count));
    }
    bool wrote() const
    {
        return std::ranges::any_of(worker.calls, [](const std::string& c) { return c.starts_with("write"); });
    }

    fs::path dir_;
    std::string firmware_;
    std::string image_;
    UpdateCommandLine command_line_;
    FakeWorker worker;
    FakeHost host{worker};
    StatusCodes final_{};
};

TEST_F(Sequence, WritesAndVerifiesFirmwareThenImage)
{
    ASSERT_TRUE(run({"FW", "FR", "PW", "PR"}));

    const std::vector<StatusCodes> expected{{0, 1, 1}, {1, 1, 1}, {1, 3, 1}, {1, 4, 1}, {1, 2, 1},
                                            {1, 2, 3}, {1, 2, 4}, {1, 2, 2}};
    EXPECT_EQ(host.shown, expected);
    EXPECT_EQ(worker.calls, (std::vector<std::string>{"start", "kind", "write 0", "read 0 1000", "write 1",
                                                      "read 1 600", "reset"}));
    EXPECT_EQ(program_at(0x4000, 1000), firmware_);
    EXPECT_EQ(program_at(0x24000, 600), image_);
    ASSERT_EQ(worker.read_back_files.size(), 2u);
    EXPECT_EQ(worker.read_back_files[0], dir_ / "USB20243795240.b79");
    EXPECT_EQ(worker.read_back_files[1], dir_ / "bank1.binParGen_20243795240.b79");
    EXPECT_EQ(files_in_folder(), 2) << "read-back files are left";
}

// One way the sequence can end: the switches, what goes wrong, and what the lines show.
struct EndCase {
    const char* name;
    std::vector<std::string> switches;
    std::function<void(FakeWorker&, const fs::path& dir)> arrange;
    StatusCodes final;
    bool writes;
    bool resets;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class SequenceEnd : public Sequence, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SequenceEnd, ShowsTheOutcomeOnTheStatusLines)
{
    const auto& c = GetParam();
    c.arrange(worker, dir_);
    ASSERT_TRUE(run(c.switches));
    EXPECT_EQ(final_, c.final);
    EXPECT_EQ(wrote(), c.writes);
    EXPECT_EQ(std::ranges::count(worker.calls, "reset"), c.resets ? 1 : 0);
    for (const auto& file : worker.read_back_files)
        EXPECT_FALSE(fs::exists(file)) << file;
}

const auto nothing = [](FakeWorker&, const fs::path&) {};
const std::vector<std::string> all{"FW", "FR", "PW", "PR"};

INSTANTIATE_TEST_SUITE_P(Table, SequenceEnd, ::testing::Values(
    EndCase{"all_pass", all, nothing, {1, 2, 2}, true, true},
    EndCase{"kind_code_zero_is_accepted", all, [](FakeWorker& w, const fs::path&) { w.kind = 0; },
            {1, 2, 2}, true, true},
    EndCase{"first_generation_kind_is_protected", all, [](FakeWorker& w, const fs::path&) { w.kind = 0x85; },
            {3, 8, 9}, false, false},
    EndCase{"newer_kind_is_protected", all, [](FakeWorker& w, const fs::path&) { w.kind = 0x198; },
            {3, 8, 9}, false, false},
    EndCase{"port_not_opened", all, [](FakeWorker& w, const fs::path&) { w.opens = false; },
            {2, 1, 1}, false, false},
    EndCase{"firmware_missing_skips_the_image",
            all, [](FakeWorker&, const fs::path& dir) { fs::remove(dir / "sim52310_Ser.sim"); },
            {1, 7, 1}, false, true},
    EndCase{"image_missing", all, [](FakeWorker&, const fs::path& dir) { fs::remove(dir / "bank1.bin"); },
            {1, 2, 7}, true, true},
    EndCase{"firmware_only_without_verify", {"FW", "NO", "NO", "PR"}, nothing, {1, 2, 0}, true, false},
    EndCase{"write_not_started_is_an_error_not_ok", {"FW", "NO", "NO", "NO"},
            [](FakeWorker& w, const fs::path&) { w.write_result = start_result::kFileError; },
            {1, 5, 0}, true, true},
    EndCase{"write_ending_in_error_skips_the_image", all,
            [](FakeWorker& w, const fs::path&) { w.fail_writes = true; }, {1, 5, 1}, true, true},
    EndCase{"image_write_ending_in_error", {"NO", "NO", "PW", "NO"},
            [](FakeWorker& w, const fs::path&) { w.fail_writes = true; }, {1, 0, 5}, true, false},
    EndCase{"firmware_read_back_differs", all,
            [](FakeWorker& w, const fs::path&) { w.alter_read_back = [](std::string& b) { b[999] ^= 1; }; },
            {1, 6, 1}, true, true},
    EndCase{"read_back_shorter_than_the_file", all,
            [](FakeWorker& w, const fs::path&) { w.alter_read_back = [](std::string& b) { b.resize(999); }; },
            {1, 6, 1}, true, true},
    EndCase{"image_read_back_differs", {"NO", "NO", "PW", "PR"},
            [](FakeWorker& w, const fs::path&) { w.alter_read_back = [](std::string& b) { b[0] ^= 1; }; },
            {1, 0, 6}, true, false}));

TEST_F(Sequence, ClosingTheWindowDuringAReadBackLeavesNoFile)
{
    // Port 1200 ms, kind read 100, pause 500, write 100, pause 500: the read runs from 2400 ms.
    host.close_at = milliseconds(2450);
    EXPECT_FALSE(run(all));
    ASSERT_EQ(worker.read_back_files.size(), 1u);
    EXPECT_FALSE(fs::exists(worker.read_back_files[0]));
    EXPECT_EQ(files_in_folder(), 2);
}

} // namespace
} // namespace tessaril::boot
