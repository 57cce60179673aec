/*
 * Starts the simulated boot loader as a child process for end-to-end tests and reads what it
 * leaves behind. The constructor launches it and reads its standard output until it prints "ready"
 * or ten seconds pass. stop() ends it and gathers the rest of the output, which is where frames()
 * finds the frame count. program() and external() read the memory files the simulator writes into
 * the dump folder, so they hold results only after stop(). pattern() supplies deterministic test
 * bytes, the same for the same seed.
 */
#include "serial_sim.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

#include <csignal>

namespace tessaril::e2e {
namespace {

// Bounds both the wait for the "ready" line and the wait for a stopped process to end.
constexpr int kStartTimeoutMs = 10000;

QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString built_program(const char* name)
{
    return QStringLiteral(TESSARIL_BINARY_DIR "/bin/") + QString::fromUtf8(name);
}

QByteArray pattern(int count, unsigned seed)
{
    QByteArray bytes(count, '\0');
    unsigned state = seed;
    for (auto& byte : bytes) {
        // Each byte is bits 16 to 23 of a linear congruential state, so equal seeds give equal
        // bytes and a test can compare memory against a fresh pattern().
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

SimBootLoader::SimBootLoader(const QString& port, const QString& dump_dir, const QString& kind,
                             const QStringList& extra)
    : dump_dir_(dump_dir)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(built_program("tessaril-sim"),
                   QStringList{"bootloader", "--link", port, "--kind", kind, "--dump", dump_dir} + extra);
    QDeadlineTimer deadline(kStartTimeoutMs);
    // Output is accumulated, not checked per read, because "ready" may arrive split across reads;
    // the loop also ends when nothing more arrives before the deadline.
    while (!output_.contains("ready") && !deadline.hasExpired()
           && process_.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
        output_ += process_.readAllStandardOutput();
    ready_ = output_.contains("ready");
}

SimBootLoader::~SimBootLoader()
{
    // A simulator still running at destruction is killed, so no process outlives the test.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

bool SimBootLoader::stop()
{
    process_.terminate();
    // Success needs both an end within the time-out and exit code 0; the output read afterwards
    // supplies the "ended after N frames" line.
    const bool ended = process_.waitForFinished(kStartTimeoutMs) && process_.exitCode() == 0;
    output_ += process_.readAllStandardOutput();
    return ended;
}

void SimBootLoader::kill()
{
    process_.kill();
    process_.waitForFinished();
}

void SimBootLoader::silence()
{
    ::kill(static_cast<pid_t>(process_.processId()), SIGSTOP);
}

QByteArray SimBootLoader::program() const
{
    return read_file(dump_dir_ + "/program.bin");
}

QByteArray SimBootLoader::external() const
{
    return read_file(dump_dir_ + "/external.bin");
}

int SimBootLoader::frames() const
{
    const auto match = QRegularExpression("ended after (\\d+) frames").match(QString::fromUtf8(output_));
    // Returns -1 when no line of that form was collected, for example when the process was never
    // stopped through stop().
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace tessaril::e2e
