/*
 * Runs real system programs through ProgramRun and checks its ended signal, which carries how the
 * run ended and a reason text. Start_Program returns whether the start was accepted and must not
 * emit ended itself. Ended comes later, and after it watching() is false and pid() holds the
 * process id. The cases cover a normal exit, a program left running past the limit, a path that
 * cannot start, arguments passed verbatim, the working folder, and refusal of a second start while
 * one is watched.
 */
#include "io/device_update/start_program.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace tessaril {
namespace {

using std::chrono::milliseconds;

// A wait that passes this returns a default Outcome (NotStarted, pid 0), which the caller's
// expectations then reject.
constexpr int kSignalTimeoutMs = 60000;

// Starts `program` on a fresh run and waits for its end: how it ended and why.
struct Outcome {
    ProgramEnd end = ProgramEnd::NotStarted;
    QString reason;
    qint64 pid = 0;
};

Outcome run_program(const QString& program, const QStringList& arguments, milliseconds limit,
                    const QString& working_directory = {})
{
    ProgramRun run(limit);
    QSignalSpy ended(&run, &ProgramRun::ended);
    EXPECT_TRUE(run.Start_Program(program, arguments, ProgramWindow::Shown, working_directory));
    EXPECT_TRUE(ended.isEmpty()) << "ended from inside Start_Program";
    if (!ended.wait(kSignalTimeoutMs))
        return {};
    EXPECT_FALSE(run.watching());
    // Takes the first ended emission: argument 0 is the ProgramEnd, argument 1 the reason.
    return {ended.at(0).at(0).value<ProgramEnd>(), ended.at(0).at(1).toString(), run.pid()};
}

TEST(Start_Program, SignalsWhenAProgramThatExitsHasEnded)
{
    // With a one-minute limit, only noticing the exit makes this end as Exited.
    const auto outcome = run_program("true", {}, milliseconds(60000));
    EXPECT_EQ(outcome.end, ProgramEnd::Exited);
    EXPECT_GT(outcome.pid, 0);
}

TEST(Start_Program, LeavesAProgramRunningPastTheLimit)
{
    const auto outcome = run_program("sleep", {"30"}, milliseconds(300));
    ASSERT_EQ(outcome.end, ProgramEnd::StillRunning);
    ASSERT_GT(outcome.pid, 0);
    // Signal 0 only probes the process, so a 0 result means it is still alive; SIGKILL then ends
    // it.
    EXPECT_EQ(::kill(static_cast<pid_t>(outcome.pid), 0), 0) << "the program was stopped";
    ::kill(static_cast<pid_t>(outcome.pid), SIGKILL);
}

TEST(Start_Program, ProgramThatCannotStartIsReportedWithItsPathAndTheReason)
{
    const auto outcome = run_program("/nonexistent/Ethernet_Update", {}, milliseconds(1000));
    EXPECT_EQ(outcome.end, ProgramEnd::NotStarted);
    EXPECT_TRUE(outcome.reason.startsWith("/nonexistent/Ethernet_Update: ")) << outcome.reason.toStdString();
    EXPECT_TRUE(outcome.reason.contains("No such file or directory")) << outcome.reason.toStdString();
}

TEST(Start_Program, ArgumentsReachTheProgramUntouched)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Spaces, a semicolon, $(x) and quotes would be split or expanded by a shell; one file with
    // exactly this name shows the argument arrived as one literal string.
    const QString odd = dir.filePath("a b;c $(x) \"q\"");
    ASSERT_EQ(run_program("touch", {odd}, milliseconds(60000)).end, ProgramEnd::Exited);
    EXPECT_TRUE(QFile::exists(odd));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(Start_Program, RunsInTheFolderItIsGiven)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(run_program("touch", {"made_here"}, milliseconds(60000), dir.path()).end, ProgramEnd::Exited);
    EXPECT_TRUE(QFile::exists(dir.filePath("made_here")));
}

TEST(Start_Program, OneProgramAtATimeThenTheNext)
{
    ProgramRun run(milliseconds(60000));
    QSignalSpy ended(&run, &ProgramRun::ended);
    ASSERT_TRUE(run.Start_Program("sleep", {"0.2"}, ProgramWindow::Hidden));
    // Refused because the sleep run is still watched; it adds no ended emission, so two emissions
    // remain in total at the end.
    EXPECT_FALSE(run.Start_Program("true", {}, ProgramWindow::Hidden)) << "a second start while one is watched";
    ASSERT_TRUE(ended.wait(kSignalTimeoutMs));
    EXPECT_EQ(ended.at(0).at(0).value<ProgramEnd>(), ProgramEnd::Exited);
    ASSERT_TRUE(run.Start_Program("true", {}, ProgramWindow::Hidden));
    ASSERT_TRUE(ended.wait(kSignalTimeoutMs));
    EXPECT_EQ(ended.size(), 2);
}

} // namespace
} // namespace tessaril
