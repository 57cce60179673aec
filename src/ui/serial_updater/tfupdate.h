#pragma once
// The serial updater's window: it reads its command line, runs the automatic
// update sequence through the boot-loader worker and shows the outcome on three
// status lines and a progress bar until the user closes it. It only reacts: to
// its timers and to the worker's signals, which it hands to the sequence.

#include "core/serial_updater/update_command_line.h"
#include "core/serial_updater/update_sequence.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QTimer;

namespace tessaril {

class Prompter;
class Tarm_SER;

class TFUpdate final : public QWidget, private boot::UpdateHost {
    Q_OBJECT
public:
    // `arguments` is the command line after the program's name. The sequence's own
    // pauses (before it starts, after the port opens, between its steps) last
    // `pause_scale` times their length; the device's time-outs are never scaled.
    TFUpdate(const QStringList& arguments, Prompter& prompter, double pause_scale = 1.0, QWidget* parent = nullptr);
    ~TFUpdate() override;

    // True when the command line leaves nothing to do: the program ends at once.
    bool ended() const { return ended_; }

    // Sets the three status lines (texts and colours) from their codes.
    void Show_Status(const boot::StatusCodes& codes) override;

    // The command line as read at creation.
    const boot::UpdateCommandLine& command_line() const { return command_line_; }

    QWidget* Panel_Auto;
    QWidget* Panel_Maintenance;
    QLabel* Label4;
    QLabel* LInit;
    QLabel* Label6;
    QLabel* LFirm;
    QLabel* Label8;
    QLabel* LProj;
    QProgressBar* GPB;
    QLabel* StaticText1;
    QLabel* LReason;     // why the last step failed; the whole text as its hint
    QLabel* LDiagnostic; // hidden: worker state, frame count, last-error flag
    QTimer* T_Avvio_Auto;
    QTimer* T_Sequence;  // the pauses of the sequence

signals:
    // The status lines changed; the texts as shown.
    void status_changed(const QString& init, const QString& firmware, const QString& project);
    // A step failed: its name and the reason, as LReason shows them.
    void failure_shown(const QString& step, const QString& reason);
    // The automatic sequence ran to its end.
    void sequence_ended();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate(const QStringList& arguments);
    void build_panels();
    void T_Avvio_AutoTimer();
    void connect_worker();
    void show_progress(const boot::TransferProgress& progress);
    void show_failure(const QString& step, const QString& reason);
    // Ends the sequence where it stands and lets the worker go.
    void shut_down();

    void reset_progress() override;
    void start_timer(std::chrono::milliseconds time) override;
    boot::LocalTime now() const override;
    void sequence_finished() override;
    // `pause` as long as the pause scale makes it.
    std::chrono::milliseconds scaled(std::chrono::milliseconds pause) const;

    Prompter& prompter_;
    double pause_scale_;
    boot::UpdateCommandLine command_line_;
    std::unique_ptr<Tarm_SER> worker_;
    std::unique_ptr<boot::UpdateSequence> sequence_;
    bool ended_ = false;
};

} // namespace tessaril
