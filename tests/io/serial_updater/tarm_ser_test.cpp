#include "io/serial_updater/tarm_ser.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace tessaril {
namespace {

namespace sr = boot::start_result;

bool eventually(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

std::filesystem::path path_of(const QString& text)
{
    return std::filesystem::path(text.toStdString());
}

class WorkerWithoutPort : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        worker_.start_worker();
        ASSERT_TRUE(eventually([&] { return worker_.res_connessione() >= 0; }));
    }
    void write(const QString& name, qsizetype size)
    {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }

    QTemporaryDir dir_;
    Tarm_SER worker_{dir_.filePath("no-such-port")};
};

TEST_F(WorkerWithoutPort, ReportsThePortClosedAndReadsKindCodeZero)
{
    EXPECT_EQ(worker_.res_connessione(), 0);
    ASSERT_EQ(worker_.read_protection(), sr::kStarted);
    ASSERT_TRUE(eventually([&] { return worker_.idle(); }));
    EXPECT_EQ(worker_.protection(), 0);
    EXPECT_TRUE(worker_.operation_failed());
    EXPECT_TRUE(worker_.last_error().contains("no-such-port")) << worker_.last_error().toStdString();
}

TEST_F(WorkerWithoutPort, TransferWithThePortClosedEndsInErrorAtOnce)
{
    write("fw.sim", 300);
    std::int32_t Dim = 0;
    ASSERT_EQ(worker_.write_mem_prg(0, Dim, path_of(dir_.filePath("fw.sim"))), sr::kStarted);
    EXPECT_EQ(Dim, 300);
    ASSERT_TRUE(eventually([&] { return worker_.idle(); }));
    EXPECT_TRUE(worker_.operation_failed());
}

TEST_F(WorkerWithoutPort, FilesThatCannotBeUsedDoNotStartAnOperation)
{
    std::int32_t Dim = -1;
    EXPECT_EQ(worker_.write_mem_prg(0, Dim, path_of(dir_.filePath("absent.sim"))), sr::kFileError);

    write("huge.bin", 0x4001);
    EXPECT_EQ(worker_.write_mem_prg(1, Dim, path_of(dir_.filePath("huge.bin"))), sr::kDoesNotFit);
    EXPECT_EQ(Dim, 0x4001);
    EXPECT_TRUE(worker_.last_error().contains("do not fit")) << worker_.last_error().toStdString();

    // The parent of the read-back file is a regular file, so it cannot be created.
    write("plain", 1);
    EXPECT_EQ(worker_.read_mem_prg(0, 100, path_of(dir_.filePath("plain/copy.b79"))), sr::kFileError);
    EXPECT_TRUE(worker_.idle());
}

} // namespace
} // namespace tessaril
