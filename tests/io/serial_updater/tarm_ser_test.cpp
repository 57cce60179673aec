/*
 * Exercises the Tarm_SER worker with a serial port path that does not exist, so every operation
 * fails at the port. SetUp starts the worker and waits for its first connection_changed, which
 * reports Closed with the system's error text. Failures arrive through failed(context, reason),
 * and finished operations through ended(OperationEnd). Start calls return a StartResult at once: a
 * refused start is reported by failed straight away and never produces ended, while an accepted
 * one keeps the worker non-idle until ended arrives.
 */
#include "io/serial_updater/tarm_ser.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace tessaril {
namespace {

using boot::ConnectionState;
using boot::OperationEnd;
using boot::StartResult;

// Goes through toStdString, the UTF-8 bytes of the text.
std::filesystem::path path_of(const QString& text)
{
    return std::filesystem::path(text.toStdString());
}

// Waits until `spy` has recorded `count` signals.
bool received(QSignalSpy& spy, qsizetype count = 1)
{
    // Loops because one wait can return after fewer than `count` signals; any single wait longer
    // than 10 s gives false.
    while (spy.size() < count)
        if (!spy.wait(10000))
            return false;
    return true;
}

// A worker whose port does not exist.
class WorkerWithoutPort : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The spies are members declared after worker_, so they already listen when start_worker
        // reports the first connection state.
        worker_.start_worker();
        ASSERT_TRUE(received(connection_));
    }
    void write(const QString& name, qsizetype size)
    {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }
    // The reason of the last failure reported.
    QString last_failure() const { return failed_.isEmpty() ? QString() : failed_.last().at(1).toString(); }

    // Declared before worker_, since members are built in declaration order and worker_'s port
    // path is made from this folder.
    QTemporaryDir dir_;
    Tarm_SER worker_{dir_.filePath("no-such-port")};
    QSignalSpy connection_{&worker_, &Tarm_SER::connection_changed};
    QSignalSpy failed_{&worker_, &Tarm_SER::failed};
    QSignalSpy ended_{&worker_, &Tarm_SER::ended};
};

TEST_F(WorkerWithoutPort, ReportsThePortClosedWithThePortsOwnError)
{
    EXPECT_EQ(worker_.res_connessione(), ConnectionState::Closed);
    EXPECT_EQ(connection_.at(0).at(0).value<ConnectionState>(), ConnectionState::Closed);
    EXPECT_EQ(connection_.at(0).at(1).toString(), "No such file or directory");
    ASSERT_EQ(failed_.size(), 1);
    EXPECT_EQ(failed_.at(0).at(0).toString(), "opening the port " + dir_.filePath("no-such-port"));
}

TEST_F(WorkerWithoutPort, OperationWithThePortClosedEndsInErrorWithoutAReadBackFile)
{
    // The closed port does not refuse the start; the failure arrives later through failed and
    // ended.
    ASSERT_EQ(worker_.read_mem_prg(0, 100, path_of(dir_.filePath("copy.b79"))), StartResult::Started);
    EXPECT_FALSE(worker_.idle());
    ASSERT_TRUE(received(ended_));
    EXPECT_TRUE(worker_.idle());
    EXPECT_EQ(ended_.at(0).at(0).value<OperationEnd>(), (OperationEnd{boot::Operation::Read, true, -1}));
    EXPECT_TRUE(last_failure().contains("is not open")) << last_failure().toStdString();
    EXPECT_FALSE(QFile::exists(dir_.filePath("copy.b79"))) << "the read-back file is made only by a read that succeeded";
}

// An operation that cannot start: the file it is given, what it returns and the
// reason it reports.
struct RefusalCase {
    const char* name;
    const char* file;
    qsizetype size; // bytes written into `file` first; -1 for no file
    std::function<StartResult(Tarm_SER&, const std::filesystem::path&)> start;
    StartResult result;
    const char* reason;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class Refusal : public WorkerWithoutPort, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, ReturnsTheReasonAndStartsNothing)
{
    const auto& c = GetParam();
    if (c.size >= 0)
        write(c.file, c.size);
    // Drops the port failure recorded in SetUp, so the count below sees only the refusal.
    failed_.clear();
    EXPECT_EQ(c.start(worker_, path_of(dir_.filePath(c.file))), c.result);
    EXPECT_TRUE(worker_.idle());
    ASSERT_EQ(failed_.size(), 1) << "the refusal is reported at once";
    EXPECT_TRUE(last_failure().contains(c.reason)) << last_failure().toStdString();
    EXPECT_FALSE(ended_.wait(50)) << "nothing was started, so nothing ends";
}

StartResult write_firmware(Tarm_SER& worker, const std::filesystem::path& file)
{
    // write_mem_prg takes the size by reference and can store a value back into it, as the
    // oversize case checks.
    std::int32_t Dim = -1;
    return worker.write_mem_prg(0, Dim, file);
}

// missing_file writes nothing (size -1); the last case writes a one-byte file named plain and
// reads back into plain/copy.b79, whose parent is a file.
INSTANTIATE_TEST_SUITE_P(Table, Refusal, ::testing::Values(
    RefusalCase{"missing_file", "absent.sim", -1, write_firmware, StartResult::FileError, "absent.sim"},
    RefusalCase{"empty_file", "empty.sim", 0, write_firmware, StartResult::EmptyFile, "empty.sim: the file is empty"},
    RefusalCase{"larger_than_its_room", "huge.bin", 0x18001,
                [](Tarm_SER& w, const std::filesystem::path& file) {
                    std::int32_t Dim = 0;
                    const auto result = w.write_mem_prg(1, Dim, file);
                    // Dim receives the file's length: 0x18001 is 98305 bytes, one more than the
                    // 98304 (0x18000) that section 1 holds.
                    EXPECT_EQ(Dim, 0x18001);
                    return result;
                },
                StartResult::DoesNotFit, "huge.bin: 98305 bytes do not fit in section 1 (98304 bytes)"},
    RefusalCase{"read_back_into_a_folder_that_is_a_file", "plain", 1,
                [](Tarm_SER& w, const std::filesystem::path& file) { return w.read_mem_prg(0, 100, file / "copy.b79"); },
                StartResult::FileError, "plain is not a folder"}));

TEST_F(WorkerWithoutPort, OneOperationAtATime)
{
    write("fw.sim", 300);
    ASSERT_EQ(write_firmware(worker_, path_of(dir_.filePath("fw.sim"))), StartResult::Started);
    // While the write has not ended, both other starts return Busy and report why through failed.
    EXPECT_EQ(worker_.read_protection(), StartResult::Busy);
    EXPECT_EQ(worker_.reset_scheda(), StartResult::Busy);
    EXPECT_TRUE(last_failure().contains("another operation is still running"));
    ASSERT_TRUE(received(ended_));
    // After ended, the same worker accepts the next operation.
    EXPECT_EQ(worker_.reset_scheda(), StartResult::Started);
}

} // namespace
} // namespace tessaril
