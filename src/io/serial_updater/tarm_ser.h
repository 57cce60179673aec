#pragma once
// The boot-loader worker: a thread that owns the serial port and carries out one
// transfer at a time. The window starts operations and polls the progress fields,
// which are atomics and safe to read from any thread.

#include "core/serial_updater/boot_protocol.h"
#include "core/serial_updater/boot_transfer.h"
#include "core/serial_updater/update_worker.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>

namespace tessaril {

class Tarm_SER final : public QThread, public boot::UpdateWorker {
    Q_OBJECT
public:
    // `Com_Port` is the device name: "\\.\COM3" on Windows, "/dev/ttyUSB0" elsewhere.
    explicit Tarm_SER(QString Com_Port, QObject* parent = nullptr);
    // Stops the running operation, closes the port and ends the thread.
    ~Tarm_SER() override;

    // Operations. Each returns boot::start_result::kStarted, or kBusy while another
    // runs, kFileError when the file cannot be opened or created, kDoesNotFit when
    // it is larger than its memory section.
    int read_protection() override;
    int read_mem_prg(std::uint8_t section, std::int32_t Dim, const std::filesystem::path& filename) override;
    int write_mem_prg(std::uint8_t section, std::int32_t& Dim, const std::filesystem::path& filename) override;
    int read_mem_ext(std::uint8_t section, std::int32_t Dim, const std::filesystem::path& filename);
    int write_mem_ext(std::uint8_t section, std::int32_t& Dim, const std::filesystem::path& filename);
    // Erases the external memory.
    int del_mem_ext();
    // Requests a reset; nothing is sent to the device.
    int reset_scheda() override;
    // Stops the running operation; returns once the worker is idle.
    void blocca_operazioni();

    // Starts the thread, which opens the port.
    void start_worker() override { start(); }
    // 1 when the port opened, 0 when not, -1 before the thread has tried.
    int res_connessione() const override { return res_connessione_; }
    std::int32_t protection() const override { return Protection_; }
    bool idle() const override { return stato_ == 0; }
    bool operation_failed() const override { return failed_; }

    // Progress of the running operation.
    boot::Operation stato() const { return static_cast<boot::Operation>(stato_.load()); }
    std::uint32_t indice_memoria() const { return indice_memoria_; }
    std::uint32_t indice_memoria_start() const { return indice_memoria_start_; }
    std::uint32_t indice_memoria_end() const { return indice_memoria_end_; }
    int nciclo() const { return nciclo_; }
    bool ErrorLastCommand() const { return fErrorLastCommand_; }
    const QString& Com_Port() const { return Com_Port_; }
    // Why the last operation failed; empty when it did not.
    QString last_error() const;

protected:
    void run() override;

private:
    int begin(boot::BootTransfer transfer, std::optional<std::filesystem::path> read_into);
    int begin_read(boot::MemoryType memory, std::uint8_t section, std::int32_t Dim,
                   const std::filesystem::path& filename);
    int begin_write(boot::MemoryType memory, std::uint8_t section, std::int32_t& Dim,
                    const std::filesystem::path& filename);
    // Runs `transfer` to its end on this thread; the error, if any.
    std::optional<std::string> execute(boot::BootTransfer& transfer, boot::BytePort* port,
                                       const std::optional<std::filesystem::path>& read_into);
    void publish(const boot::BootTransfer& transfer);

    const QString Com_Port_;

    std::atomic<int> stato_{0};
    std::atomic<std::uint32_t> indice_memoria_{0};
    std::atomic<std::uint32_t> indice_memoria_start_{0};
    std::atomic<std::uint32_t> indice_memoria_end_{0};
    std::atomic<int> nciclo_{0};
    std::atomic<bool> fErrorLastCommand_{false};
    std::atomic<std::int32_t> Protection_{-1};
    std::atomic<int> res_connessione_{-1};
    std::atomic<bool> failed_{false};
    std::atomic<bool> stop_{false};

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<boot::BootTransfer> pending_;
    std::optional<std::filesystem::path> read_into_;
    bool quit_ = false;
    std::string last_error_;
};

} // namespace tessaril
