/*
 * Runs whole transfers against a FakeBootLoader. Its device() answers the frames a VirtualPort
 * sends, and its fault hook spoils chosen frames by their running number. Each test builds a
 * BootTransfer for a write, read, kind-code read or erase. It then steps the transfer, advancing
 * the port's clock by the delay each step returns, until the transfer has finished. Finally it
 * checks the frames sent, the device's memory, the bytes received and the error text. Between
 * them, the tests pin the 128-byte block layout, the retries counted in a row, the silence limits,
 * stopping, and the memory map's section ranges.
 */
#include "core/serial_updater/boot_memory_map.h"
#include "core/serial_updater/boot_transfer.h"

#include "fake_boot_loader.h"

#include <gtest/gtest.h>

namespace tessaril::boot {
namespace {

using testing::FakeBootLoader;
using testing::pattern_bytes;
using testing::VirtualPort;
using std::chrono::milliseconds;

// Runs `transfer` to its end, letting pass the time each step asks for; fails the
// test if it never ends.
void run(BootTransfer& transfer, VirtualPort& port)
{
    // The step bound turns a transfer that never finishes into a failed assertion rather than a
    // hung test.
    for (int steps = 0; !transfer.finished(); ++steps) {
        ASSERT_LT(steps, 1000000) << "transfer never ended";
        port.advance(transfer.step(port));
    }
}

std::string memory_at(const std::vector<std::uint8_t>& memory, std::uint32_t address, std::size_t count)
{
    // Copies count bytes starting at address into a string, so they compare directly with
    // pattern_bytes data.
    return std::string(memory.begin() + address, memory.begin() + address + static_cast<std::ptrdiff_t>(count));
}

class Transfer : public ::testing::Test {
protected:
    BootTransfer write(const std::string& data, std::uint8_t section = kFirmwareSection)
    {
        // The range ends at the start plus the data size, and every block up to and including that
        // end address is written. A file that ends exactly on a block boundary therefore gets one
        // more block, all zeros.
        const auto range = write_range(MemoryType::Program, section, data.size());
        EXPECT_TRUE(range);
        return BootTransfer::write(MemoryType::Program, range->start, range->end, data);
    }
    BootTransfer read(std::uint32_t Dim, std::uint8_t section = kFirmwareSection)
    {
        // The end is the start plus Dim, capped by the section's read limit; a size of 0 asks for
        // the whole section.
        const auto range = read_range(MemoryType::Program, section, Dim);
        return BootTransfer::read(MemoryType::Program, range->start, range->end);
    }
    std::vector<std::string> frame_heads() const
    {
        // The first 14 characters hold the memory type, address, command and length, which is
        // enough to tell frames apart and to spot a repeated one.
        std::vector<std::string> heads;
        for (const auto& frame : port.sent())
            heads.push_back(frame.substr(0, 14));
        return heads;
    }

    FakeBootLoader device;
    // Members are initialised in declaration order, so device must come before port, which is
    // built from device's answer function.
    VirtualPort port{device.device()};
};

TEST_F(Transfer, FileOf256BytesIsWrittenAsThreeFramesTheLastOfZeros)
{
    const auto data = pattern_bytes(256);
    // The 0x77 fill lets the test see the third frame overwrite 0x4100 with zeros: 256 bytes end
    // at 0x4100, which starts a block of its own.
    std::fill(device.program.begin() + 0x4100, device.program.begin() + 0x4180, 0x77);
    auto transfer = write(data);
    run(transfer, port);

    EXPECT_FALSE(transfer.error());
    EXPECT_EQ(frame_heads(), (std::vector<std::string>{"00004000020080", "00004080020080", "00004100020080"}));
    EXPECT_EQ(transfer.frames(), 3);
    EXPECT_EQ(memory_at(device.program, 0x4000, 256), data);
    EXPECT_EQ(memory_at(device.program, 0x4100, 128), std::string(128, '\0'));
    EXPECT_FALSE(transfer.frame_failed());
}

TEST_F(Transfer, PartialLastBlockIsZeroFilled)
{
    const auto data = pattern_bytes(130);
    auto transfer = write(data);
    run(transfer, port);
    // The 130 bytes end at 0x4082, inside the second block, so no extra block follows; that
    // block's last 126 bytes are sent as zeros.
    EXPECT_EQ(transfer.frames(), 2);
    EXPECT_EQ(memory_at(device.program, 0x4000, 130), data);
    EXPECT_EQ(memory_at(device.program, 0x4082, 126), std::string(126, '\0'));
}

TEST_F(Transfer, ThousandBytesAreVerifiedThroughA1024ByteRead)
{
    const auto data = pattern_bytes(1000);
    auto writing = write(data, kConfigurationSection);
    run(writing, port);
    // The 1000 bytes from 0x24000 end at 0x243E8, inside the eighth block (0x24380 to 0x243FF).
    // The read therefore takes 8 frames and 1024 bytes, and the last 24 bytes come back as the
    // zeros that were written.
    auto reading = read(1000, kConfigurationSection);
    const auto writes = port.sent().size();
    run(reading, port);

    EXPECT_FALSE(reading.error());
    EXPECT_EQ(port.sent().size() - writes, 8u);
    ASSERT_EQ(reading.received().size(), 1024u);
    EXPECT_EQ(reading.received().substr(0, 1000), data);
    EXPECT_EQ(reading.received().substr(1000), std::string(24, '\0'));
}

TEST_F(Transfer, ReplyInTwoBurstsIsReadWhole)
{
    // The fake device splits its reply into two bursts 40 ms apart, and the read must take both as
    // one reply.
    device.split_gap = milliseconds(40);
    std::copy_n("\x12\x34", 2, device.program.begin() + 0x24000);
    auto reading = read(100, kConfigurationSection);
    run(reading, port);
    EXPECT_FALSE(reading.frame_failed());
    EXPECT_EQ(reading.received().substr(0, 2), "\x12\x34");
}

TEST_F(Transfer, FlakyDeviceHasItsFramesRepeatedUntilTheyPass)
{
    using Fault = FakeBootLoader::Fault;
    // Every third frame fails, in turn silent, with a bad check, refused; a write
    // ends at the first silent acknowledgement, so its frames fail only answered.
    bool written = false;
    device.fault = [&written](int frame) {
        static constexpr Fault kFaults[] = {Fault::Silent, Fault::BadCheck, Fault::Refuse};
        const auto fault = kFaults[(frame / 3) % 3];
        return frame % 3 != 2 || (!written && fault == Fault::Silent) ? Fault::None : fault;
    };
    const auto data = pattern_bytes(1500);
    auto writing = write(data);
    run(writing, port);
    written = true;
    auto reading = read(1500);
    run(reading, port);

    EXPECT_FALSE(writing.error());
    EXPECT_FALSE(reading.error());
    EXPECT_TRUE(writing.frame_failed());
    EXPECT_TRUE(reading.frame_failed());
    // The 1500 bytes end at 0x45DC, in the twelfth block. frames() counts only frames that passed,
    // so the retries do not add to the twelve.
    EXPECT_EQ(writing.frames(), 12);
    EXPECT_EQ(reading.received().substr(0, 1500), data);
    EXPECT_EQ(memory_at(device.program, 0x4000, 1500), data);
    const auto heads = frame_heads();
    // A failed frame is sent again before the next block, which shows up as two equal neighbouring
    // heads.
    EXPECT_NE(std::adjacent_find(heads.begin(), heads.end()), heads.end()) << "no frame was repeated";
}

TEST_F(Transfer, DeadDeviceEndsAWriteAfterOneSilentWait)
{
    device.fault = [](int) { return FakeBootLoader::Fault::Silent; };
    auto writing = write(pattern_bytes(300));
    run(writing, port);

    ASSERT_TRUE(writing.error());
    // frames() stays 0 and address() stays at the block that was never answered.
    EXPECT_EQ(*writing.error(), (TransferError{"writing program memory at 0x004000", "no reply for 11 s"}));
    EXPECT_EQ(port.sent().size(), 1u);
    EXPECT_EQ(writing.frames(), 0);
    EXPECT_EQ(writing.address(), 0x4000u);
}

// Every transfer of a device that stops answering after `answered` frames ends
// within the silence limit of its last answer, as the kind-code read does.
struct SilentCase {
    const char* name;
    BootTransfer (*make)();
    int answered;
};

class SilentDevice : public ::testing::TestWithParam<SilentCase> {};

TEST_P(SilentDevice, EndsTheTransferWithinTheSilenceLimit)
{
    FakeBootLoader device;
    VirtualPort port{device.device()};
    const int answered = GetParam().answered;
    device.fault = [answered](int frame) {
        return frame < answered ? FakeBootLoader::Fault::None : FakeBootLoader::Fault::Silent;
    };
    auto transfer = GetParam().make();
    // last_answer stays 0 when no frame is ever answered, so the whole run must then fit within
    // the limit.
    milliseconds last_answer{0};
    for (int steps = 0; !transfer.finished(); ++steps) {
        ASSERT_LT(steps, 1000000) << "transfer never ended";
        const int frames = transfer.frames();
        port.advance(transfer.step(port));
        // A change in frames() marks a frame that passed, which counts as the device's latest
        // answer.
        if (transfer.frames() != frames)
            last_answer = port.now();
    }
    ASSERT_TRUE(transfer.error());
    EXPECT_EQ(transfer.frames(), answered);
    EXPECT_LE(port.now() - last_answer, kSilenceLimit + 2 * kPollInterval);
}

// The range 0x4000 to 0x4FFF is 4096 bytes, or 32 blocks, so after three answered blocks most of
// the transfer is still unsent when the device falls silent.
INSTANTIATE_TEST_SUITE_P(Transfers, SilentDevice, ::testing::Values(
    SilentCase{"KindCodeRead", [] { return BootTransfer::kind_read(); }, 0},
    SilentCase{"ReadFromTheStart", [] { return BootTransfer::read(MemoryType::Program, 0x4000, 0x4FFF); }, 0},
    SilentCase{"ReadAfterThreeBlocks", [] { return BootTransfer::read(MemoryType::Program, 0x4000, 0x4FFF); }, 3},
    SilentCase{"WriteFromTheStart",
               [] { return BootTransfer::write(MemoryType::Program, 0x4000, 0x4FFF, pattern_bytes(4096)); }, 0},
    SilentCase{"WriteAfterThreeBlocks",
               [] { return BootTransfer::write(MemoryType::Program, 0x4000, 0x4FFF, pattern_bytes(4096)); }, 3},
    SilentCase{"WriteOfExternalMemory",
               [] { return BootTransfer::write(MemoryType::External, 0, 0xFFF, pattern_bytes(4096)); }, 0},
    SilentCase{"Erase", [] { return BootTransfer::erase(); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transfer, DeviceThatRefusesEveryReadEndsWithTheBoundedError)
{
    device.fault = [](int frame) {
        return frame < 3 ? FakeBootLoader::Fault::None : FakeBootLoader::Fault::BadCheck;
    };
    auto reading = read(1000);
    run(reading, port);
    ASSERT_TRUE(reading.error());
    // Three blocks pass. The fourth, at 0x4000 + 3 × 128 = 0x4180, fails its check each time until
    // the in-a-row bound ends the read.
    EXPECT_EQ(*reading.error(), (TransferError{"reading program memory at 0x004180", "bad reply, 20 times in a row"}));
    EXPECT_EQ(reading.frames(), 3);
}

TEST_F(Transfer, FailuresCountOnlyInARow)
{
    // 19 failures, one success, 19 failures ... never reaches the bound.
    device.fault = [](int frame) {
        // Frames 19, 39, 59 and so on succeed, so each run of failures is 19 long and the count
        // resets before it reaches 20. The 200 bytes end at 0x40C8, which gives two frames.
        return frame % 20 == 19 ? FakeBootLoader::Fault::None : FakeBootLoader::Fault::Refuse;
    };
    auto writing = write(pattern_bytes(200));
    run(writing, port);
    EXPECT_FALSE(writing.error());
    EXPECT_EQ(writing.frames(), 2);
}

TEST_F(Transfer, StoppingEndsTheTransferAtOnce)
{
    device.fault = [](int frame) { return frame < 2 ? FakeBootLoader::Fault::None : FakeBootLoader::Fault::Silent; };
    auto writing = write(pattern_bytes(300));
    // Two blocks are answered, so at 2000 ms the transfer is still waiting on the third block, at
    // 0x4100, when stop is called.
    while (port.now() < milliseconds(2000))
        port.advance(writing.step(port));
    writing.stop("stopped");

    EXPECT_TRUE(writing.finished());
    ASSERT_TRUE(writing.error());
    EXPECT_EQ(*writing.error(), (TransferError{"writing program memory at 0x004100", "stopped"}));
    const auto sent = port.sent().size();
    EXPECT_EQ(writing.step(port), milliseconds(0));
    EXPECT_EQ(port.sent().size(), sent) << "a stopped transfer sends nothing more";
}

TEST_F(Transfer, KindCodeIsReadMostSignificantByteFirst)
{
    device.set_kind_code(0x00000097);
    auto kind = BootTransfer::kind_read();
    // A value of -1 means no kind code has been read yet.
    EXPECT_EQ(kind.kind_code(), -1);
    run(kind, port);
    EXPECT_EQ(kind.kind_code(), 0x97);
    // The kind code is read as one 128-byte block at 0x3F000.
    EXPECT_EQ(port.sent(), std::vector<std::string>{"0003F000030080\r"});

    device.set_kind_code(0x01020304);
    auto other = BootTransfer::kind_read();
    run(other, port);
    // 0x01020304 comes back whole, so its four bytes are joined with the first one as the highest.
    EXPECT_EQ(other.kind_code(), 0x01020304);
}

TEST_F(Transfer, KindCodeReadIsRepeatedUntilTheDeviceAnswers)
{
    device.set_kind_code(0x97);
    // The first three reads get no reply and the fourth is answered, so four frames are sent and
    // frame_failed stays set.
    device.fault = [](int frame) { return frame < 3 ? FakeBootLoader::Fault::Silent : FakeBootLoader::Fault::None; };
    auto kind = BootTransfer::kind_read();
    run(kind, port);
    EXPECT_FALSE(kind.error());
    EXPECT_TRUE(kind.frame_failed());
    EXPECT_EQ(kind.kind_code(), 0x97);
    EXPECT_EQ(port.sent().size(), 4u);
}

TEST_F(Transfer, SilentDeviceEndsTheKindCodeReadWithAnErrorWithinTheBoundedRetries)
{
    device.fault = [](int) { return FakeBootLoader::Fault::Silent; };
    auto kind = BootTransfer::kind_read();
    run(kind, port);
    ASSERT_TRUE(kind.error());
    EXPECT_EQ(*kind.error(), (TransferError{"reading the device kind code", "no reply, 20 times in a row"}));
    EXPECT_EQ(kind.kind_code(), 0) << "nothing received reads as 0";
    // Every silent read counts as one failure, so the read gives up after exactly kFailuresInARow
    // frames.
    EXPECT_EQ(port.sent().size(), static_cast<std::size_t>(kFailuresInARow));
    // 20 reads of about half a second each: far less than a single silent write frame.
    EXPECT_LE(port.now(), milliseconds(kFailuresInARow * 510));
}

TEST_F(Transfer, EraseClearsTheExternalMemory)
{
    // Byte 5 is zeroed first so the test can see the erase set it to 0xFF.
    device.external[5] = 0;
    auto erase = BootTransfer::erase();
    run(erase, port);
    EXPECT_FALSE(erase.error());
    EXPECT_EQ(port.sent(), std::vector<std::string>{"01000000040000\r"});
    EXPECT_EQ(device.external[5], 0xFF);

    device.fault = [](int) { return FakeBootLoader::Fault::Refuse; };
    auto refused = BootTransfer::erase();
    run(refused, port);
    ASSERT_TRUE(refused.error());
    // The message for a refused erase carries no count of repeats.
    EXPECT_EQ(*refused.error(), (TransferError{"erasing external memory at 0x000000", "bad reply"}));
}

TEST(MemoryMap, RangesStayBelowTheirSectionsLimit)
{
    // A size of 0 gives the whole section, and section 1 runs from 0x24000 to 0x27FFF.
    const auto whole = read_range(MemoryType::Program, 1, 0);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->start, 0x24000u);
    EXPECT_EQ(whole->end, 0x27FFFu);
    EXPECT_EQ(read_range(MemoryType::Program, 1, 1000)->end, 0x24000u + 1000);
    // Reads are capped at each section's limit: 0x3BFFF for section 1 and 0x23FFF for section 0.
    // Section 3 has no range.
    EXPECT_EQ(read_range(MemoryType::Program, 1, 0x100000)->end, 0x3BFFFu);
    EXPECT_EQ(read_range(MemoryType::Program, 0, 0x100000)->end, 0x23FFFu);
    EXPECT_FALSE(read_range(MemoryType::Program, 3, 0));

    // A firmware that fills its section has no closing block of zeros, which would
    // land on the configuration image.
    const auto full = write_range(MemoryType::Program, 0, 0x20000);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->end, 0x23FFFu);
    // The 0x1FF80 bytes end at 0x23F80, which leaves room for the closing zero block inside
    // section 0.
    EXPECT_EQ(write_range(MemoryType::Program, 0, 0x1FF80)->end, 0x23F80u);
    EXPECT_FALSE(write_range(MemoryType::Program, 0, 0x20001));

    // The smallest configuration image with its name pool (34894 bytes) runs on past
    // section 1's end; only what would reach beyond section 2 is refused.
    const auto image = write_range(MemoryType::Program, 1, 34894);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->end, 0x24000u + 34894);
    EXPECT_EQ(read_range(MemoryType::Program, 1, 34894)->end, 0x24000u + 34894);
    // One byte over section 1's limit of 0x18000 (98304) bytes, counted from 0x24000 to 0x3BFFF.
    const auto too_big = write_range(MemoryType::Program, 1, 0x18001);
    ASSERT_FALSE(too_big);
    EXPECT_EQ(too_big.error(), "98305 bytes do not fit in section 1 (98304 bytes)");
    // External memory places section 1 at 0x10000.
    EXPECT_EQ(write_range(MemoryType::External, 1, 10)->start, 0x10000u);
}

TEST_F(Transfer, FullSectionWriteNeverTouchesTheNextSection)
{
    // The first block of section 1 is filled with 0x33. A full 0x20000-byte firmware writes 1024
    // frames and must leave that block unchanged.
    std::fill(device.program.begin() + 0x24000, device.program.begin() + 0x24080, 0x33);
    auto writing = write(pattern_bytes(0x20000));
    run(writing, port);
    EXPECT_FALSE(writing.error());
    EXPECT_EQ(writing.frames(), 0x20000 / 128);
    EXPECT_EQ(device.program[0x24000], 0x33);
}

} // namespace
} // namespace tessaril::boot
