// The boot-loader worker Tarm_SER over a pseudo-terminal against the simulated boot loader.

#include "serial_sim.h"

#include "io/serial_updater/tarm_ser.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace tessaril::e2e {
namespace {

namespace sr = boot::start_result;

bool eventually(const std::function<bool()>& condition, int timeout_ms = 60000)
{
    QDeadlineTimer deadline(timeout_ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

class SerialWorker : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(device_.ready());
        worker_.start_worker();
        ASSERT_TRUE(eventually([&] { return worker_.res_connessione() >= 0; }));
        ASSERT_EQ(worker_.res_connessione(), 1);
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
    bool finish() { return eventually([&] { return worker_.idle(); }); }

    QTemporaryDir dir_;
    SimBootLoader device_{dir_.filePath("port"), dir_.filePath("dump")};
    Tarm_SER worker_{dir_.filePath("port")};
};

TEST_F(SerialWorker, ExternalMemoryIsWrittenReadBackAndErased)
{
    const auto data = pattern(300, 11);
    write("ext.bin", data);
    std::int32_t Dim = 0;
    ASSERT_EQ(worker_.write_mem_ext(1, Dim, file("ext.bin")), sr::kStarted);
    ASSERT_TRUE(finish());
    EXPECT_FALSE(worker_.operation_failed()) << worker_.last_error().toStdString();
    EXPECT_EQ(worker_.nciclo(), 3);

    ASSERT_EQ(worker_.read_mem_ext(1, Dim, file("copy.bin")), sr::kStarted);
    ASSERT_TRUE(finish());
    EXPECT_EQ(read("copy.bin").left(300), data);
    EXPECT_EQ(read("copy.bin").size(), 384);

    ASSERT_EQ(worker_.del_mem_ext(), sr::kStarted);
    ASSERT_TRUE(finish());
    EXPECT_FALSE(worker_.operation_failed());
    ASSERT_EQ(worker_.read_mem_ext(1, Dim, file("erased.bin")), sr::kStarted);
    ASSERT_TRUE(finish());
    EXPECT_EQ(read("erased.bin"), QByteArray(384, '\xFF'));
}

TEST_F(SerialWorker, KindCodeIsRead)
{
    ASSERT_EQ(worker_.read_protection(), sr::kStarted);
    ASSERT_TRUE(finish());
    EXPECT_EQ(worker_.protection(), 0x97);
    EXPECT_FALSE(worker_.ErrorLastCommand());
}

TEST_F(SerialWorker, LongWriteIsBusyUntilStopped)
{
    write("big.sim", pattern(0x20000, 13));
    std::int32_t Dim = 0;
    ASSERT_EQ(worker_.write_mem_prg(0, Dim, file("big.sim")), sr::kStarted);
    EXPECT_EQ(worker_.indice_memoria_start(), 0x4000u);
    EXPECT_EQ(worker_.indice_memoria_end(), 0x23FFFu);
    ASSERT_TRUE(eventually([&] { return worker_.indice_memoria() > 0x4100; }));
    EXPECT_EQ(worker_.stato(), boot::Operation::Write);
    EXPECT_EQ(worker_.read_protection(), sr::kBusy);
    EXPECT_EQ(worker_.reset_scheda(), sr::kBusy);

    worker_.blocca_operazioni();
    EXPECT_TRUE(worker_.idle());
    EXPECT_TRUE(worker_.operation_failed());
    EXPECT_TRUE(worker_.last_error().contains("stopped")) << worker_.last_error().toStdString();
    EXPECT_LT(worker_.indice_memoria(), 0x23F80u);

    // The worker takes the next operation normally.
    ASSERT_EQ(worker_.read_protection(), sr::kStarted);
    ASSERT_TRUE(finish());
    EXPECT_EQ(worker_.protection(), 0x97);
}

} // namespace
} // namespace tessaril::e2e
