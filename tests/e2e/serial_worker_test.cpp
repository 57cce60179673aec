// The boot-loader worker Tarm_SER over a pseudo-terminal against the simulated boot loader.

#include "serial_sim.h"

#include "io/serial_updater/tarm_ser.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaril::e2e {
namespace {

using boot::StartResult;

// Upper bound for any single operation and for the connection to open.
constexpr int kOperationTimeoutMs = 60000;

// Members are built in declaration order: the folder first, then the simulator with its link at
// port inside it, then the worker on that path, then a spy that records every failed signal from
// the start.
class SerialWorker : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // A simulator that never printed "ready" has no link, so the worker could not open it.
        ASSERT_TRUE(device_.ready());
        // The spy exists before start_worker(), so a connection change emitted at once is not
        // missed.
        QSignalSpy connection(&worker_, &Tarm_SER::connection_changed);
        worker_.start_worker();
        ASSERT_TRUE(connection.wait(kOperationTimeoutMs));
        ASSERT_EQ(worker_.res_connessione(), boot::ConnectionState::Open);
    }
    std::filesystem::path file(const char* name) const { return dir_.filePath(name).toStdString(); }
    void write(const char* name, const QByteArray& bytes)
    {
        QFile out(dir_.filePath(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QByteArray read(const char* name) const
    {
        QFile in(dir_.filePath(name));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // Waits for the end of the running operation; whether it failed.
    bool finish_failed()
    {
        QSignalSpy ended(&worker_, &Tarm_SER::ended);
        EXPECT_TRUE(ended.wait(kOperationTimeoutMs)) << "the operation never ended";
        // A missing ended signal counts as a failure; otherwise the OperationEnd in the first
        // argument says whether the operation failed.
        return ended.isEmpty() || ended.at(0).at(0).value<boot::OperationEnd>().failed;
    }

    QTemporaryDir dir_;
    SimBootLoader device_{dir_.filePath("port"), dir_.filePath("dump")};
    Tarm_SER worker_{dir_.filePath("port")};
    QSignalSpy failed_{&worker_, &Tarm_SER::failed};
};

TEST_F(SerialWorker, ExternalMemoryIsWrittenReadBackAndErased)
{
    const auto data = pattern(300, 11);
    write("ext.bin", data);
    std::int32_t Dim = 0;
    // 300 bytes go out in three cycles and read back as 384 bytes, which matches 128 bytes per
    // cycle with the last one only partly filled by the file.
    ASSERT_EQ(worker_.write_mem_ext(1, Dim, file("ext.bin")), StartResult::Started);
    EXPECT_FALSE(finish_failed());
    EXPECT_EQ(worker_.progress().nciclo, 3);

    ASSERT_EQ(worker_.read_mem_ext(1, Dim, file("copy.bin")), StartResult::Started);
    EXPECT_FALSE(finish_failed());
    EXPECT_EQ(read("copy.bin").left(300), data);
    EXPECT_EQ(read("copy.bin").size(), 384);

    ASSERT_EQ(worker_.del_mem_ext(), StartResult::Started);
    EXPECT_FALSE(finish_failed());
    ASSERT_EQ(worker_.read_mem_ext(1, Dim, file("erased.bin")), StartResult::Started);
    EXPECT_FALSE(finish_failed());
    // After del_mem_ext() the same range reads back as 0xFF throughout.
    EXPECT_EQ(read("erased.bin"), QByteArray(384, '\xFF'));
    EXPECT_TRUE(failed_.isEmpty());
}

TEST_F(SerialWorker, KindCodeIsRead)
{
    ASSERT_EQ(worker_.read_protection(), StartResult::Started);
    EXPECT_FALSE(finish_failed());
    // 0x97 is the kind the simulator is started with by default.
    EXPECT_EQ(worker_.protection(), 0x97);
    EXPECT_FALSE(worker_.progress().ErrorLastCommand);
}

TEST_F(SerialWorker, LongWriteReportsProgressAndIsBusyUntilStopped)
{
    write("big.sim", pattern(0x20000, 13));
    QSignalSpy progress(&worker_, &Tarm_SER::progress_changed);
    std::int32_t Dim = 0;
    ASSERT_EQ(worker_.write_mem_prg(0, Dim, file("big.sim")), StartResult::Started);
    // A 0x20000-byte file placed at 0x4000 ends at 0x4000 + 0x20000 - 1 = 0x23FFF.
    EXPECT_EQ(worker_.progress().indice_memoria_start, 0x4000u);
    EXPECT_EQ(worker_.progress().indice_memoria_end, 0x23FFFu);
    // Waits until the transfer has passed 0x4100, so the checks below run while it is under way.
    while (worker_.progress().indice_memoria <= 0x4100)
        ASSERT_TRUE(progress.wait(kOperationTimeoutMs));
    EXPECT_EQ(worker_.progress().stato, boot::Operation::Write);
    EXPECT_EQ(worker_.read_protection(), StartResult::Busy);
    EXPECT_EQ(worker_.reset_scheda(), StartResult::Busy);

    // Cleared so that only the failure the stop causes is counted.
    failed_.clear();
    worker_.blocca_operazioni();
    EXPECT_TRUE(finish_failed());
    EXPECT_TRUE(worker_.idle());
    ASSERT_EQ(failed_.size(), 1);
    EXPECT_EQ(failed_.at(0).at(1).toString(), "stopped");
    // Below 0x23F80, the start of the last 128 bytes, so the stop cut the transfer short.
    EXPECT_LT(worker_.progress().indice_memoria, 0x23F80u);

    // The worker takes the next operation normally.
    ASSERT_EQ(worker_.read_protection(), StartResult::Started);
    EXPECT_FALSE(finish_failed());
    EXPECT_EQ(worker_.protection(), 0x97);
}

TEST_F(SerialWorker, BootLoaderThatGoesAwayEndsTheTransferWithThePortsError)
{
    write("big.sim", pattern(0x20000, 17));
    QSignalSpy progress(&worker_, &Tarm_SER::progress_changed);
    std::int32_t Dim = 0;
    ASSERT_EQ(worker_.write_mem_prg(0, Dim, file("big.sim")), StartResult::Started);
    ASSERT_TRUE(progress.wait(kOperationTimeoutMs));
    QSignalSpy connection(&worker_, &Tarm_SER::connection_changed);
    // Killing the simulator mid-write, after at least one progress report, stands for a device
    // that is switched off.
    device_.kill();

    EXPECT_TRUE(finish_failed());
    ASSERT_FALSE(failed_.isEmpty());
    EXPECT_TRUE(failed_.last().at(0).toString().startsWith("writing program memory at 0x"));
    // The port's error comes as the port learns the device is gone: at once, or at
    // the latest with the next frame sent, when the transfer ended first for silence.
    if (connection.isEmpty() && worker_.read_protection() == StartResult::Started) {
        EXPECT_TRUE(finish_failed());
    }
    // Exactly one connection change, either already seen or still to come, and it must leave the
    // port Closed.
    EXPECT_TRUE(connection.size() == 1 || connection.wait(kOperationTimeoutMs));
    EXPECT_EQ(worker_.res_connessione(), boot::ConnectionState::Closed);
}

} // namespace
} // namespace tessaril::e2e
