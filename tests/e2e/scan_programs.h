#pragma once
// Running the built programs from the scan's end-to-end tests.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace tessaril::scan_e2e {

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

} // namespace tessaril::scan_e2e
