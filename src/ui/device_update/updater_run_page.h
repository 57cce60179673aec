#pragma once
// The page an update dialog shows while its updater program runs: the program's
// name, a busy bar and the time it has run, out of the time the dialog waits for
// it. Meanwhile the dialog's controls take no input and the window keeps painting;
// when the program ends (or the wait is over) the dialog is as it was.

#include "io/device_update/start_program.h"

#include <QElapsedTimer>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <filesystem>

class QLabel;
class QProgressBar;
class QStackedWidget;

namespace tessaril {

class UpdaterRunPage final : public QWidget {
    Q_OBJECT
public:
    // Joins `pages`; `blocked` are the controls outside the pages that take no
    // input while a program runs.
    UpdaterRunPage(QStackedWidget& pages, QList<QWidget*> blocked,
                   std::chrono::milliseconds limit = kStartProgramLimit);

    // Starts `program` with `arguments` in `working_directory` and shows this page
    // until it has ended. A program that cannot be started is told by
    // not_started, and the dialog stays as it is.
    void start(const std::filesystem::path& program, const QStringList& arguments,
               const std::filesystem::path& working_directory = {});

    bool running() const { return run_.watching(); }
    // The process id of the program last started; 0 before one started.
    qint64 pid() const { return run_.pid(); }

    QLabel* L_Program;
    QProgressBar* PB_Running;
    QLabel* L_Time;

signals:
    // The program has ended, or has run past the limit and is left running.
    void finished();
    // The program could not be started: its path and the system's reason.
    void not_started(const QString& reason);

private:
    void begin(const QString& program);
    void ended(ProgramEnd end, const QString& reason);
    void show_time();

    QStackedWidget& pages_;
    QList<QWidget*> blocked_;
    std::chrono::milliseconds limit_;
    ProgramRun run_;
    QWidget* page_before_ = nullptr;
    QElapsedTimer clock_;
    QTimer tick_;
};

} // namespace tessaril
