#pragma once
// The boot-loader worker. It owns a thread on which its port is opened and one
// transfer at a time runs; operations start at once from the owner's thread and
// everything the worker learns reaches the owner through queued signals, in
// order: progress, a step's error, the end of the operation.

#include "core/serial_updater/boot_protocol.h"
#include "core/serial_updater/boot_transfer.h"
#include "core/serial_updater/update_worker.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <filesystem>
#include <optional>

namespace tessaril {

class BootRunner;

class Tarm_SER final : public QObject, public boot::UpdateWorker {
    Q_OBJECT
public:
    // `Com_Port` is the device name: "\\.\COM3" on Windows, "/dev/ttyUSB0" elsewhere.
    explicit Tarm_SER(QString Com_Port, QObject* parent = nullptr);
    // Stops the running operation, closes the port and ends the thread.
    ~Tarm_SER() override;

    // Starts the thread, which opens the port; connection_changed follows.
    void start_worker() override;

    // Operations. Each returns Started, after which `ended` follows, or tells why
    // it did not start (Busy while another runs, FileError, DoesNotFit, EmptyFile);
    // a refusal is also reported through `failed` with its reason.
    [[nodiscard]] boot::StartResult read_protection() override;
    [[nodiscard]] boot::StartResult read_mem_prg(std::uint8_t section, std::int32_t Dim,
                                                 const std::filesystem::path& filename) override;
    [[nodiscard]] boot::StartResult write_mem_prg(std::uint8_t section, std::int32_t& Dim,
                                                  const std::filesystem::path& filename) override;
    [[nodiscard]] boot::StartResult read_mem_ext(std::uint8_t section, std::int32_t Dim,
                                                 const std::filesystem::path& filename);
    [[nodiscard]] boot::StartResult write_mem_ext(std::uint8_t section, std::int32_t& Dim,
                                                  const std::filesystem::path& filename);
    // Erases the external memory.
    [[nodiscard]] boot::StartResult del_mem_ext();
    // Requests a reset; nothing is sent to the device.
    [[nodiscard]] boot::StartResult reset_scheda() override;
    // Asks the running operation to stop at once; `ended` follows.
    void blocca_operazioni();

    // What the signals have told so far, on the owner's thread.
    boot::ConnectionState res_connessione() const { return connection_; }
    bool idle() const { return !busy_; }
    // The kind code of the last kind-code read; -1 before it ends.
    std::int32_t protection() const { return Protection_; }
    // The progress of the running (or last) operation.
    const boot::TransferProgress& progress() const { return progress_; }
    const QString& Com_Port() const { return Com_Port_; }

signals:
    // The port opened, could not be opened (with the port's own error text), or failed.
    void connection_changed(tessaril::boot::ConnectionState state, const QString& reason);
    void progress_changed(const tessaril::boot::TransferProgress& progress);
    // A step failed: its name ("writing program memory at 0x004080") and the reason.
    void failed(const QString& step, const QString& reason);
    // The operation ended; failed when it did not complete.
    void ended(const tessaril::boot::OperationEnd& end);

private:
    boot::StartResult begin(boot::BootTransfer transfer, std::optional<std::filesystem::path> read_into);
    boot::StartResult begin_read(boot::MemoryType memory, std::uint8_t section, std::int32_t Dim,
                                 const std::filesystem::path& filename);
    boot::StartResult begin_write(boot::MemoryType memory, std::uint8_t section, std::int32_t& Dim,
                                  const std::filesystem::path& filename);
    // Reports why an operation did not start and returns `result`.
    boot::StartResult refuse(boot::StartResult result, const QString& step, const QString& reason);
    void connection_reported(boot::ConnectionState state, const QString& reason);
    void operation_finished(const boot::OperationEnd& end);

    const QString Com_Port_;
    QThread thread_;
    BootRunner* runner_;
    boot::ConnectionState connection_ = boot::ConnectionState::Trying;
    bool busy_ = false;
    std::int32_t Protection_ = -1;
    boot::TransferProgress progress_;
};

} // namespace tessaril
