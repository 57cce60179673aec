#pragma once
// What the automatic update sequence needs of the boot-loader worker: operations
// that start at once and report their end later, as events the sequence is fed.

#include "core/serial_updater/boot_transfer.h"

#include <cstdint>
#include <filesystem>

namespace tessaril::boot {

// Results of starting a worker operation.
enum class StartResult : int {
    Started = 1,
    Busy = -1,       // another operation is still running
    FileError = -2,  // the file cannot be created or opened
    DoesNotFit = -3, // the file is larger than the memory section
    EmptyFile = -4,  // the file holds nothing to write
};

// Whether the worker's port is open (`res_connessione`).
enum class ConnectionState : int {
    Trying = -1, // the worker has not yet tried to open it
    Closed = 0,  // it could not be opened
    Open = 1,
};

// How an operation of the worker ended.
struct OperationEnd {
    Operation operation = Operation::Idle;
    bool failed = false;
    std::int32_t kind_code = -1; // what a kind-code read read

    bool operator==(const OperationEnd&) const = default;
};

class UpdateWorker {
public:
    virtual ~UpdateWorker() = default;

    // Starts the worker, which opens the port; the outcome follows as an event.
    virtual void start_worker() = 0;
    // Starts reading the device kind code.
    [[nodiscard]] virtual StartResult read_protection() = 0;
    // Starts writing `file` to program memory section `section`; Dim := the file size.
    [[nodiscard]] virtual StartResult write_mem_prg(std::uint8_t section, std::int32_t& Dim,
                                                    const std::filesystem::path& file) = 0;
    // Starts reading `Dim` bytes of program memory section `section` into `file`.
    [[nodiscard]] virtual StartResult read_mem_prg(std::uint8_t section, std::int32_t Dim,
                                                   const std::filesystem::path& file) = 0;
    // Requests a reset of the device; nothing is sent, the device restarts by hand.
    [[nodiscard]] virtual StartResult reset_scheda() = 0;
};

} // namespace tessaril::boot
