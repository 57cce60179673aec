#pragma once
// What the automatic update sequence needs of the boot-loader worker.

#include <cstdint>
#include <filesystem>

namespace tessaril::boot {

// Results of starting a worker operation.
namespace start_result {
inline constexpr int kStarted = 1;
inline constexpr int kBusy = -1;       // another operation is still running
inline constexpr int kFileError = -2;  // the file cannot be created or opened
inline constexpr int kDoesNotFit = -3; // the file is larger than the memory section
} // namespace start_result

class UpdateWorker {
public:
    virtual ~UpdateWorker() = default;

    // Starts the worker thread, which opens the port.
    virtual void start_worker() = 0;
    // 1 when the port opened, 0 when it could not be opened, -1 while still trying.
    virtual int res_connessione() const = 0;
    // Starts reading the device kind code.
    virtual int read_protection() = 0;
    // The kind code read last.
    virtual std::int32_t protection() const = 0;
    // Starts writing `file` to program memory section `section`; Dim := the file size.
    virtual int write_mem_prg(std::uint8_t section, std::int32_t& Dim,
                              const std::filesystem::path& file) = 0;
    // Starts reading `Dim` bytes of program memory section `section` into `file`.
    virtual int read_mem_prg(std::uint8_t section, std::int32_t Dim,
                             const std::filesystem::path& file) = 0;
    // Whether no operation is running.
    virtual bool idle() const = 0;
    // Whether the last operation ended with an error.
    virtual bool operation_failed() const = 0;
    // Requests a reset of the device.
    virtual int reset_scheda() = 0;
};

} // namespace tessaril::boot
