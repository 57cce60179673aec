#pragma once
// Starting an external program (an updater) and learning when it has ended, at
// most a time limit; after that the caller goes on and the program keeps running.
// Nothing waits: the end arrives as a signal.

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <memory>

namespace tessaril {

inline constexpr std::chrono::milliseconds kStartProgramLimit{150000};

// How a started program's window is shown (`tipo`).
enum class ProgramWindow : std::uint8_t {
    Shown = 0,
    Hidden = 1,
};

enum class ProgramEnd : int {
    Exited,       // the program ended within the limit
    StillRunning, // the limit passed; the program is left running
    NotStarted,   // the program is missing or could not be started
};

class ProgramRun final : public QObject {
    Q_OBJECT
public:
    explicit ProgramRun(std::chrono::milliseconds limit = kStartProgramLimit, QObject* parent = nullptr);
    ~ProgramRun() override;

    // Starts `NomeSW` with `arguments`, each passed as it is (never through a shell),
    // detached, so it outlives this object and the caller; it runs in
    // `working_directory`, or in this program's own when that is empty. `ended` follows once,
    // queued: when the program has ended, when the limit has passed, or when it
    // could not be started (with the system's reason). False, with nothing
    // started, while an earlier program is still being watched.
    [[nodiscard]] bool Start_Program(const QString& NomeSW, const QStringList& arguments, ProgramWindow tipo,
                                     const QString& working_directory = {});

    bool watching() const;
    // The process id of the last program started; 0 before one started.
    qint64 pid() const { return pid_; }

signals:
    void ended(tessaril::ProgramEnd end, const QString& reason);

private:
    class Watch;

    void end(ProgramEnd how, const QString& reason);

    std::chrono::milliseconds limit_;
    std::unique_ptr<Watch> watch_;
    qint64 pid_ = 0;
};

} // namespace tessaril
