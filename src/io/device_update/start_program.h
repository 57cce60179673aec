#pragma once
// Starting an external program (an updater) and waiting for it to end, at most
// a time limit; after that the caller goes on and the program keeps running.

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>

namespace tessaril {

inline constexpr std::chrono::milliseconds kStartProgramLimit{150000};
// How often the program is looked at while it runs.
inline constexpr std::chrono::milliseconds kStartProgramPoll{10};

enum class ProgramEnd {
    Exited,       // the program ended within the limit
    StillRunning, // the limit passed; the program is left running
    NotStarted,   // the program could not be started
};

struct StartedProgram {
    ProgramEnd end;
    qint64 pid; // 0 when not started
};

// Starts `NomeSW` with `arguments`, each passed as it is (never through a shell),
// with a normal window when `tipo` is 0 and hidden otherwise; then waits until it
// ends or `limit` passes. Blocks the calling thread meanwhile.
StartedProgram Start_Program(const QString& NomeSW, const QStringList& arguments, std::uint8_t tipo,
                             std::chrono::milliseconds limit = kStartProgramLimit);

} // namespace tessaril
