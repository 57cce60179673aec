#pragma once
// The serial updater's window: it reads its command line, runs the automatic
// update sequence through the boot-loader worker and shows the outcome on three
// status lines and a progress bar until the user closes it.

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
    // `arguments` is the command line after the program's name.
    TFUpdate(const QStringList& arguments, Prompter& prompter, QWidget* parent = nullptr);
    ~TFUpdate() override;

    // True when the command line leaves nothing to do: the program ends at once.
    bool ended() const { return ended_; }

    // Sets the three status lines (texts and colours) from their codes.
    void Show_Status(int init, int firmware, int project) override;

    // Command-line fields.
    int PCount = 0;
    bool PFirm = false;
    bool PRFirm = false;
    bool PProj = false;
    bool PRProj = false;
    QString Firm_File;
    QString Proj_File;
    QString Com_Port;
    bool Protection_OK = false;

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
    QLabel* LDiagnostic; // hidden: worker state, frame count, last-error flag
    QTimer* T_Avvio_Auto;
    QTimer* T_Auto;
    QTimer* Timer1;

signals:
    // The status lines changed; the texts as shown.
    void status_changed(const QString& init, const QString& firmware, const QString& project);
    // The automatic sequence ran to its end.
    void sequence_ended();
    // The window is closing: waits inside the sequence end.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate(const QStringList& arguments);
    void build_panels();
    void T_Avvio_AutoTimer();
    void T_AutoTimer();
    void Timer1Timer();

    void reset_progress() override;
    void follow_progress() override;
    bool wait(std::chrono::milliseconds time) override;
    boot::LocalTime now() const override;

    Prompter& prompter_;
    boot::UpdateCommandLine command_line_;
    std::unique_ptr<Tarm_SER> worker_;
    bool ended_ = false;
    bool closing_ = false;
};

} // namespace tessaril
