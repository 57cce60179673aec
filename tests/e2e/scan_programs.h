#pragma once
// Running the built programs from the scan's end-to-end tests.

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <filesystem>

namespace tessaril::scan_e2e {

// The pace of the scan tests: the simulated line runs fifty times faster than a
// real one, the scan worker's pauses and time-outs twenty times faster. A reply
// then comes well within its time-out (at 2400 baud a meter's reply has about 80 ms
// to spare, a gateway command's 50 ms), which a loaded machine keeps.
inline constexpr double kLineTimeScale = 0.02;
inline constexpr double kWorkerTimeScale = 0.05;

inline QString program(const char* name)
{
    return QString(TESSARIL_BINARY_DIR) + "/bin/" + name;
}

struct Run {
    int exit_code = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

// Runs `name` with `args` and `input` on standard input until it ends (at most `ms`).
inline Run run_program(const char* name, const QStringList& args, const QByteArray& input = {},
                       int ms = 120000)
{
    QProcess process;
    process.start(program(name), args);
    EXPECT_TRUE(process.waitForStarted(10000)) << name;
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(ms)) << name << " did not end";
    Run run;
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exit_code = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// A UDP port that is free on `address` at the time of asking.
inline quint16 free_udp_port(const QString& address)
{
    QUdpSocket probe;
    EXPECT_TRUE(probe.bind(QHostAddress(address), 0));
    return probe.localPort();
}

// tessaril-sim, started and stopped by the test.
class Simulator {
public:
    // tessaril-sim with `arguments`; ready once it says it listens.
    explicit Simulator(const QStringList& arguments)
    {
        process_.start(program("tessaril-sim"), arguments);
        QElapsedTimer clock;
        clock.start();
        while (!output_.contains("listening") && clock.elapsed() < 10000 &&
               process_.state() != QProcess::NotRunning) {
            process_.waitForReadyRead(200);
            output_ += process_.readAllStandardOutput();
        }
        EXPECT_TRUE(output_.contains("listening"))
            << output_.toStdString() << process_.readAllStandardError().toStdString();
    }
    // The gateway with the meters of `meters` on `address`:`port`; `extra` are
    // further options (pacing).
    Simulator(const QString& address, quint16 port, const std::filesystem::path& meters,
              const QStringList& extra = {})
        : Simulator(QStringList{"gateway", "--ip", address, "--port", QString::number(port), "--meters",
                                QString::fromStdString(meters.string())} +
                    extra)
    {
    }
    ~Simulator()
    {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Everything the simulator has printed so far.
    const QByteArray& output()
    {
        output_ += process_.readAllStandardOutput();
        return output_;
    }

    // Whether the simulator printed `text` within `ms`, running the event loop meanwhile.
    bool printed(const QByteArray& text, int ms = 10000)
    {
        return QTest::qWaitFor([&] { return output().contains(text); }, ms);
    }

private:
    QProcess process_;
    QByteArray output_;
};

} // namespace tessaril::scan_e2e
