#pragma once
// The boot-loader worker's side on its own thread: it owns the serial port and
// runs one transfer of the engine at a time, stepping it from a timer while the
// event loop fills the port's input. It reports through signals only.

#include "core/serial_updater/boot_transfer.h"
#include "core/serial_updater/update_worker.h"

#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <optional>

namespace tessaril {

class SerialBytePort;

class BootRunner final : public QObject {
    Q_OBJECT
public:
    explicit BootRunner(QString Com_Port);
    ~BootRunner() override;

    // Opens the port with the boot loader's line settings.
    void open_port();
    // Carries out `transfer`; the bytes of a read that succeeds are saved into `read_into`.
    void run(boot::BootTransfer transfer, std::optional<std::filesystem::path> read_into);
    // Ends the running transfer at once.
    void stop();

signals:
    // The port opened, could not be opened, or failed (with the port's own error text).
    void connection_changed(tessaril::boot::ConnectionState state, const QString& reason);
    void progress(const tessaril::boot::TransferProgress& progress);
    // A step went wrong: its name and the reason. `finished` follows.
    void failed(const QString& step, const QString& reason);
    void finished(const tessaril::boot::OperationEnd& end);

private:
    void advance();
    void finish();
    void port_error(QSerialPort::SerialPortError error);
    void port_lost();
    void report(const boot::TransferProgress& progress);

    const QString Com_Port_;
    QSerialPort* serial_ = nullptr;
    std::unique_ptr<SerialBytePort> port_;
    QTimer timer_; // a child, so that it moves to the worker's thread with the runner
    std::optional<boot::BootTransfer> transfer_;
    std::optional<std::filesystem::path> read_into_;
    boot::TransferProgress reported_;
};

} // namespace tessaril
