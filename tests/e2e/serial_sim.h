#pragma once
// End-to-end helpers for the serial updater: the simulated boot loader on a
// pseudo-terminal, started and stopped by the test.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

namespace tessaril::e2e {

// Path of a program built into the build tree's bin folder.
QString built_program(const char* name);

// `count` bytes of a recognisable pattern.
QByteArray pattern(int count, unsigned seed);

class SimBootLoader {
public:
    // Starts the boot loader with its link `port`, memory dumped into `dump_dir` at the
    // end; `extra` are further options (--load FILE@ADDRESS).
    SimBootLoader(const QString& port, const QString& dump_dir, const QString& kind = "0x97",
                  const QStringList& extra = {});
    ~SimBootLoader();

    // Whether the simulator is up and its link in place.
    bool ready() const { return ready_; }
    // Ends the simulator; its memory is then in program() and external().
    bool stop();
    // Ends the simulator abruptly, as a device that is switched off.
    void kill();
    // Freezes the simulator: the port stays, but nothing answers any more.
    void silence();
    QByteArray program() const;
    QByteArray external() const;
    // Frames the simulator answered, as it reported when it ended.
    int frames() const;

private:
    QProcess process_;
    QString dump_dir_;
    QByteArray output_;
    bool ready_ = false;
};

} // namespace tessaril::e2e
