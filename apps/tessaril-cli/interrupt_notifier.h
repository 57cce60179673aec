#pragma once
// Ctrl-C as a Qt signal: the signal handler writes a byte into a pipe that a
// socket notifier watches, so the program reacts in its event loop, not in the
// handler. A second Ctrl-C ends the program at once.

#include <QObject>

class QSocketNotifier;

namespace tessaril::cli {

class InterruptNotifier : public QObject {
    Q_OBJECT
public:
    explicit InterruptNotifier(QObject* parent = nullptr);
    // Gives SIGINT back to the system.
    ~InterruptNotifier() override;

    // Whether the pipe and the handler are in place.
    [[nodiscard]] bool active() const { return notifier_ != nullptr; }

signals:
    void interrupted();

private:
    void drain();

    int read_end_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tessaril::cli
