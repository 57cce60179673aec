/*
 * Runs UpdateSequence against a fake worker and host that answer through a virtual clock, so a
 * whole update takes no real time. The fakes schedule the sequence's callbacks port_opened,
 * operation_ended and timer_elapsed as clock events. The fixture's start parses a command line,
 * builds the sequence, points both fakes at it and runs the clock. Tests then compare the status
 * codes shown, the worker calls, the program memory written and which read-back files remain. A
 * table covers the ways a run can end, and a last test abandons a run in the middle of a
 * read-back.
 */
#include "core/serial_updater/update_sequence.h"

#include "core/common/safe_file.h"
#include "core/serial_updater/boot_memory_map.h"

#include "fake_boot_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <unistd.h>

namespace tessaril::boot {

// Declared in the library's namespace, not the unnamed one, so gtest finds it through
// argument-dependent lookup. It prints the three codes as integers.
void PrintTo(const StatusCodes& c, std::ostream* out)
{
    *out << '(' << static_cast<int>(c.init) << ',' << static_cast<int>(c.firmware) << ','
         << static_cast<int>(c.project) << ')';
}

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using testing::pattern_bytes;
using I = InitCode;
using L = LineCode;

// Virtual time: events fire in the order of their moments, at once.
class VirtualClock {
public:
    // Delays count from the moment of the event now running, so events scheduled from inside a
    // callback chain in virtual time.
    void after(milliseconds delay, std::function<void()> event) { events_.emplace(now_ + delay, std::move(event)); }
    // Fires the events due up to `until` (all of them when nothing is given).
    void run(std::optional<milliseconds> until = std::nullopt)
    {
        // Events added while running are picked up by the same loop, and those past `until` stay
        // queued for a later run. Equal moments fire in insertion order, because a multimap places
        // a new equal key after the existing ones.
        while (!events_.empty() && (!until || events_.begin()->first <= *until)) {
            const auto next = events_.begin();
            now_ = next->first;
            // The event is moved out and erased before it runs, so an event that schedules more
            // events works on a map that no longer holds it.
            const auto event = std::move(next->second);
            events_.erase(next);
            event();
        }
    }

private:
    std::multimap<milliseconds, std::function<void()>> events_;
    milliseconds now_{0};
};

// A worker whose device is a memory array; the port opens after 10 ms and each
// operation ends 100 ms after it started.
class FakeWorker final : public UpdateWorker {
public:
    explicit FakeWorker(VirtualClock& clock) : clock_(clock) {}

    // The sequence learns of the port only through this callback 10 ms later, and with opens false
    // it receives Closed.
    void start_worker() override
    {
        calls.push_back("start");
        clock_.after(milliseconds(10), [this] {
            sequence->port_opened(opens ? ConnectionState::Open : ConnectionState::Closed);
        });
    }
    StartResult read_protection() override
    {
        calls.push_back("kind");
        // A failed kind read carries 0 instead of the kind. The case kind_code_zero_is_accepted
        // shows that a value of 0 alone is not taken as failure.
        return end_later({Operation::KindRead, kind_read_fails, kind_read_fails ? 0 : kind});
    }
    StartResult write_mem_prg(std::uint8_t section, std::int32_t& Dim, const fs::path& file) override
    {
        calls.push_back("write " + std::to_string(section));
        // A start other than Started returns at once and schedules no operation_ended. The end
        // cases expect the line to show Error then.
        if (write_result != StartResult::Started)
            return write_result;
        // value() throws if the file cannot be read. The missing-file cases expect no write call
        // for that file.
        const auto data = read_whole_file(file).value();
        // Dim returns the file size, which the sequence then passes to read_mem_prg, for example
        // 1000 for the firmware.
        Dim = static_cast<std::int32_t>(data.size());
        if (!fail_writes)
            std::copy(data.begin(), data.end(), program.begin() + find_section(MemoryType::Program, section)->start);
        return end_later({Operation::Write, fail_writes});
    }
    StartResult read_mem_prg(std::uint8_t section, std::int32_t Dim, const fs::path& file) override
    {
        calls.push_back("read " + std::to_string(section) + " " + std::to_string(Dim));
        read_back_files.push_back(file);
        if (!fail_reads) {
            const auto range = read_range(MemoryType::Program, section, static_cast<std::uint32_t>(Dim));
            // The range end is inclusive, hence the +1.
            std::string bytes(program.begin() + range->start, program.begin() + range->end + 1);
            // Pads to whole 128-byte blocks with 0xFF, so 1000 bytes become 1024 and 600 become
            // 640.
            bytes.resize((bytes.size() + 127) / 128 * 128, '\xFF');
            // Lets a case corrupt or shorten the copy before it is saved.
            if (alter_read_back)
                alter_read_back(bytes);
            EXPECT_TRUE(write_file_safely(file, bytes));
        }
        return end_later({Operation::Read, fail_reads});
    }
    StartResult reset_scheda() override
    {
        calls.push_back("reset");
        // Reset schedules no end event.
        return StartResult::Started;
    }

    UpdateSequence* sequence = nullptr;
    std::int32_t kind = kSerialDeviceKind;
    bool opens = true;
    bool kind_read_fails = false;
    StartResult write_result = StartResult::Started;
    bool fail_writes = false;
    bool fail_reads = false;
    std::function<void(std::string&)> alter_read_back;
    std::vector<std::uint8_t> program = std::vector<std::uint8_t>(0x40000, 0xFF);
    std::vector<std::string> calls;
    std::vector<fs::path> read_back_files;

private:
    StartResult end_later(OperationEnd end)
    {
        // end is captured by value so the event still holds it after this call returns. Every
        // started operation ends 100 ms later.
        clock_.after(milliseconds(100), [this, end] { sequence->operation_ended(end); });
        return StartResult::Started;
    }

    VirtualClock& clock_;
};

class FakeHost final : public UpdateHost {
public:
    explicit FakeHost(VirtualClock& clock) : clock_(clock) {}

    void Show_Status(const StatusCodes& codes) override { shown.push_back(codes); }
    void reset_progress() override {}
    // Each pause the sequence asks for becomes a clock event that calls timer_elapsed.
    void start_timer(milliseconds time) override
    {
        clock_.after(time, [this] { sequence->timer_elapsed(); });
    }
    // A fixed time gives predictable read-back names: 2024, 3, 7, 9, 5, 2, 40 becomes 20243795240.
    LocalTime now() const override { return {2024, 3, 7, 9, 5, 2, 40}; }
    void sequence_finished() override { ++finished; }

    UpdateSequence* sequence = nullptr;
    std::vector<StatusCodes> shown;
    int finished = 0;

private:
    VirtualClock& clock_;
};

class Sequence : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tessaril_sequence_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // A 1000-byte firmware and a 600-byte image from different seeds, so a swap between them
        // would show.
        firmware_ = pattern_bytes(1000, 7);
        image_ = pattern_bytes(600, 9);
        ASSERT_TRUE(write_file_safely(dir_ / "sim52310_Ser.sim", firmware_));
        ASSERT_TRUE(write_file_safely(dir_ / "bank1.bin", image_));
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Starts the sequence with `switches` and runs virtual time up to `until`.
    UpdateSequence& start(std::vector<std::string> switches, std::optional<milliseconds> until = std::nullopt)
    {
        // Argument order: port, the switches, the firmware file, then the project file.
        std::vector<std::string> arguments{"/dev/ttyUSB0"};
        arguments.insert(arguments.end(), switches.begin(), switches.end());
        arguments.push_back((dir_ / "sim52310_Ser.sim").string());
        arguments.push_back((dir_ / "bank1.bin").string());
        command_line_ = parse_update_command_line(arguments);
        // The sequence is built from command_line_, worker and host, all members declared before
        // sequence_, so they outlive it.
        sequence_.emplace(command_line_, worker, host);
        // Pointers are set before start so every callback the clock fires can reach the sequence.
        worker.sequence = host.sequence = &*sequence_;
        sequence_->start();
        clock_.run(until);
        return *sequence_;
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
    // Declared before worker and host, which take a reference to it when they are constructed.
    VirtualClock clock_;
    FakeWorker worker{clock_};
    FakeHost host{clock_};
    // An optional, so the sequence is built only in start, after a case's arrange has adjusted the
    // worker and files.
    std::optional<UpdateSequence> sequence_;
};

TEST_F(Sequence, WritesAndVerifiesFirmwareThenImage)
{
    const auto& sequence = start({"FW", "FR", "PW", "PR"});

    EXPECT_EQ(host.finished, 1);
    EXPECT_EQ(sequence.step(), SequenceStep::Ended);
    EXPECT_TRUE(sequence.Protection_OK());
    // Each entry is one Show_Status call. Init goes Ok after the kind read. Then each line passes
    // through Writing, Reading and Ok, with the project line starting only after firmware ends.
    const std::vector<StatusCodes> expected{
        {I::Waiting, L::Waiting, L::Waiting}, {I::Ok, L::Waiting, L::Waiting}, {I::Ok, L::Writing, L::Waiting},
        {I::Ok, L::Reading, L::Waiting},      {I::Ok, L::Ok, L::Waiting},      {I::Ok, L::Ok, L::Writing},
        {I::Ok, L::Ok, L::Reading},           {I::Ok, L::Ok, L::Ok}};
    EXPECT_EQ(host.shown, expected);
    EXPECT_EQ(worker.calls, (std::vector<std::string>{"start", "kind", "write 0", "read 0 1000", "write 1",
                                                      "read 1 600", "reset"}));
    EXPECT_EQ(program_at(0x4000, 1000), firmware_);
    EXPECT_EQ(program_at(0x24000, 600), image_);
    ASSERT_EQ(worker.read_back_files.size(), 2u);
    EXPECT_EQ(worker.read_back_files[0], dir_ / "USB20243795240.b79");
    EXPECT_EQ(worker.read_back_files[1], dir_ / "bank1.binParGen_20243795240.b79");
    // Only the two source files remain, so both read-back copies were deleted after comparison.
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
    // arrange runs before start, so faults and removed files are in place before the first call.
    c.arrange(worker, dir_);
    const auto& sequence = start(c.switches);
    EXPECT_EQ(host.finished, 1);
    EXPECT_EQ(sequence.codes(), c.final);
    ASSERT_FALSE(host.shown.empty());
    EXPECT_EQ(host.shown.back(), c.final);
    EXPECT_EQ(wrote(), c.writes);
    // Beyond the final codes, every run must finish exactly once and leave no read-back copy,
    // whether or not it matched.
    EXPECT_EQ(std::ranges::count(worker.calls, "reset"), c.resets ? 1 : 0);
    for (const auto& file : worker.read_back_files)
        EXPECT_FALSE(fs::exists(file)) << file;
}

const auto nothing = [](FakeWorker&, const fs::path&) {};
const std::vector<std::string> all{"FW", "FR", "PW", "PR"};

// Protected kinds stop before any write or reset. A failed kind read marks only used lines as
// Error, while a port that never opens leaves them Waiting. Any firmware failure leaves the image
// line Waiting.
INSTANTIATE_TEST_SUITE_P(Table, SequenceEnd, ::testing::Values(
    EndCase{"all_pass", all, nothing, {I::Ok, L::Ok, L::Ok}, true, true},
    EndCase{"kind_code_zero_is_accepted", all, [](FakeWorker& w, const fs::path&) { w.kind = 0; },
            {I::Ok, L::Ok, L::Ok}, true, true},
    EndCase{"first_generation_kind_is_protected", all, [](FakeWorker& w, const fs::path&) { w.kind = 0x85; },
            {I::Protection, L::FirmwareProtection, L::ProjectProtection}, false, false},
    EndCase{"newer_kind_is_protected", all, [](FakeWorker& w, const fs::path&) { w.kind = 0x198; },
            {I::Protection, L::FirmwareProtection, L::ProjectProtection}, false, false},
    EndCase{"silent_device_ends_in_error", all, [](FakeWorker& w, const fs::path&) { w.kind_read_fails = true; },
            {I::DeviceNotFound, L::Error, L::Error}, false, false},
    EndCase{"silent_device_leaves_unused_lines_alone", {"NO", "NO", "PW", "NO"},
            [](FakeWorker& w, const fs::path&) { w.kind_read_fails = true; },
            {I::DeviceNotFound, L::NotUsed, L::Error}, false, false},
    EndCase{"port_not_opened", all, [](FakeWorker& w, const fs::path&) { w.opens = false; },
            {I::DeviceNotFound, L::Waiting, L::Waiting}, false, false},
    EndCase{"firmware_missing_skips_the_image",
            all, [](FakeWorker&, const fs::path& dir) { fs::remove(dir / "sim52310_Ser.sim"); },
            {I::Ok, L::FileNotFound, L::Waiting}, false, true},
    EndCase{"image_missing", all, [](FakeWorker&, const fs::path& dir) { fs::remove(dir / "bank1.bin"); },
            {I::Ok, L::Ok, L::FileNotFound}, true, true},
    EndCase{"firmware_only_without_verify", {"FW", "NO", "NO", "PR"}, nothing, {I::Ok, L::Ok, L::NotUsed}, true,
            false},
    EndCase{"write_not_started_is_an_error_not_ok", {"FW", "NO", "NO", "NO"},
            [](FakeWorker& w, const fs::path&) { w.write_result = StartResult::FileError; },
            {I::Ok, L::Error, L::NotUsed}, true, true},
    EndCase{"refused_firmware_skips_the_image", all,
            [](FakeWorker& w, const fs::path&) { w.write_result = StartResult::EmptyFile; },
            {I::Ok, L::Error, L::Waiting}, true, true},
    EndCase{"write_ending_in_error_skips_the_image", all,
            [](FakeWorker& w, const fs::path&) { w.fail_writes = true; }, {I::Ok, L::Error, L::Waiting}, true, true},
    EndCase{"image_write_ending_in_error", {"NO", "NO", "PW", "NO"},
            [](FakeWorker& w, const fs::path&) { w.fail_writes = true; }, {I::Ok, L::NotUsed, L::Error}, true,
            false},
    EndCase{"read_back_ending_in_error", all, [](FakeWorker& w, const fs::path&) { w.fail_reads = true; },
            {I::Ok, L::Error, L::Waiting}, true, true},
    EndCase{"firmware_read_back_differs", all,
            [](FakeWorker& w, const fs::path&) { w.alter_read_back = [](std::string& b) { b[999] ^= 1; }; },
            {I::Ok, L::ErrorAfterRead, L::Waiting}, true, true},
    EndCase{"read_back_shorter_than_the_file", all,
            [](FakeWorker& w, const fs::path&) { w.alter_read_back = [](std::string& b) { b.resize(999); }; },
            {I::Ok, L::ErrorAfterRead, L::Waiting}, true, true},
    EndCase{"image_read_back_differs", {"NO", "NO", "PW", "PR"},
            [](FakeWorker& w, const fs::path&) { w.alter_read_back = [](std::string& b) { b[0] ^= 1; }; },
            {I::Ok, L::NotUsed, L::ErrorAfterRead}, true, false}));

TEST_F(Sequence, AbandonedDuringAReadBackLeavesNoFileAndIgnoresWhatFollows)
{
    // Port 10 ms, settle 1200, kind read 100, pause 500, write 100, pause 500: the
    // read-back runs from 2410 ms to 2510 ms.
    auto& sequence = start(all, milliseconds(2450));
    ASSERT_EQ(sequence.step(), SequenceStep::Reading);
    ASSERT_EQ(worker.read_back_files.size(), 1u);
    ASSERT_TRUE(fs::exists(worker.read_back_files[0]));

    // The queued end event still fires in the run below, and the checks expect it to change
    // nothing.
    sequence.abandon();
    const auto shown = host.shown.size();
    const auto calls = worker.calls.size();
    clock_.run();
    EXPECT_FALSE(fs::exists(worker.read_back_files[0]));
    // Only the two source files remain, so the copy was not written again afterwards.
    EXPECT_EQ(files_in_folder(), 2);
    EXPECT_EQ(host.shown.size(), shown);
    EXPECT_EQ(worker.calls.size(), calls);
    // An abandoned run never reports finished.
    EXPECT_EQ(host.finished, 0);
}

} // namespace
} // namespace tessaril::boot
