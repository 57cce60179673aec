/*
 * Turns SIGINT into a Qt signal on POSIX. on_interrupt writes a byte to a non-blocking pipe, and a
 * socket notifier on the read end calls drain, which empties the pipe and emits interrupted from
 * the event loop. g_write_end is shared with the handler, so only one notifier can be active at a
 * time. On Windows all three members do nothing.
 */
#include "interrupt_notifier.h"

#include <QSocketNotifier>

#include <csignal>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tessaril::cli {

#ifndef _WIN32

namespace {

int g_write_end = -1;

extern "C" void on_interrupt(int)
{
    const char note = 'i';
    [[maybe_unused]] const auto ignored = ::write(g_write_end, &note, 1);
    // Restoring the default means a second Ctrl-C ends the program at once.
    std::signal(SIGINT, SIG_DFL);
}

} // namespace

InterruptNotifier::InterruptNotifier(QObject* parent) : QObject(parent)
{
    int ends[2];
    // A second instance while one is active, or a failed pipe2, leaves notifier_ null and active()
    // false.
    if (g_write_end >= 0 || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    read_end_ = ends[0];
    g_write_end = ends[1];
    notifier_ = new QSocketNotifier(read_end_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &InterruptNotifier::drain);
    std::signal(SIGINT, on_interrupt);
}

InterruptNotifier::~InterruptNotifier()
{
    if (!notifier_)
        return;
    std::signal(SIGINT, SIG_DFL);
    delete notifier_;
    ::close(read_end_);
    ::close(g_write_end);
    g_write_end = -1;
}

void InterruptNotifier::drain()
{
    char notes[16];
    while (::read(read_end_, notes, sizeof notes) > 0) {
    }
    emit interrupted();
}

#else

// Without pipes Ctrl-C keeps the system's default: the program ends at once.
InterruptNotifier::InterruptNotifier(QObject* parent) : QObject(parent) {}
InterruptNotifier::~InterruptNotifier() = default;
void InterruptNotifier::drain() {}

#endif

} // namespace tessaril::cli
