#include "io/device_update/start_program.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

namespace tessaril {
namespace {

using std::chrono::milliseconds;

TEST(Start_Program, ReturnsWhenAProgramThatExitsHasEnded)
{
    // With a one-minute limit, only noticing the exit makes this return Exited.
    const auto started = Start_Program("true", {}, 0, milliseconds(60000));
    EXPECT_EQ(started.end, ProgramEnd::Exited);
    EXPECT_GT(started.pid, 0);
}

TEST(Start_Program, LeavesAProgramRunningPastTheLimit)
{
    const auto started = Start_Program("sleep", {"30"}, 1, milliseconds(300));
    ASSERT_EQ(started.end, ProgramEnd::StillRunning);
    ASSERT_GT(started.pid, 0);
    EXPECT_EQ(::kill(static_cast<pid_t>(started.pid), 0), 0) << "the program was stopped";
    ::kill(static_cast<pid_t>(started.pid), SIGKILL);
}

TEST(Start_Program, ProgramThatCannotStartIsReportedAsSuch)
{
    const auto started = Start_Program("/nonexistent/Ethernet_Update", {}, 0, milliseconds(1000));
    EXPECT_EQ(started.end, ProgramEnd::NotStarted);
}

TEST(Start_Program, ArgumentsReachTheProgramUntouched)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString odd = dir.filePath("a b;c $(x) \"q\"");
    const auto started = Start_Program("touch", {odd}, 0, milliseconds(60000));
    ASSERT_EQ(started.end, ProgramEnd::Exited);
    EXPECT_TRUE(QFile::exists(odd));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

} // namespace
} // namespace tessaril
