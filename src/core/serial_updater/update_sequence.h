#pragma once
// The serial updater's automatic sequence as a step machine: connect, check the
// device kind, write and verify the firmware, then the configuration image,
// showing each step on the three status lines. It is fed events (the port opened,
// an operation ended, a pause elapsed) and acts through the worker and the host,
// so it never waits itself.

#include "core/serial_updater/read_back.h"
#include "core/serial_updater/status_texts.h"
#include "core/serial_updater/update_command_line.h"
#include "core/serial_updater/update_worker.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace tessaril::boot {

// Kind code of the device this program updates; 0 (a device that answers zeros) is accepted too.
inline constexpr std::int32_t kSerialDeviceKind = 0x97;

// Whether a device that reports `kind_code` may be written and read as the MS/TP serial device.
[[nodiscard]] constexpr bool serial_device_kind_accepted(std::int32_t kind_code)
{
    return kind_code == kSerialDeviceKind || kind_code == 0;
}

// Time the device gets after the port opens.
inline constexpr std::chrono::milliseconds kPortSettle{1200};
// Pause between the steps of the sequence.
inline constexpr std::chrono::milliseconds kStepPause{500};

class UpdateHost {
public:
    virtual ~UpdateHost() = default;

    // Shows the three status lines.
    virtual void Show_Status(const StatusCodes& codes) = 0;
    // Puts the progress bar back to 0.
    virtual void reset_progress() = 0;
    // Lets `time` pass, then feeds timer_elapsed() to the sequence.
    virtual void start_timer(std::chrono::milliseconds time) = 0;
    // The current local time, for read-back file names.
    virtual LocalTime now() const = 0;
    // The sequence has run to its end.
    virtual void sequence_finished() = 0;
};

// Where the sequence stands: what it waits for next.
enum class SequenceStep : int {
    NotStarted,
    Connecting,         // the port being opened
    Settling,           // the pause after the port opened
    ReadingKind,        // the kind-code read
    PauseAfterInit,     // the pause after INIT shows OK
    Writing,            // a file being written
    PauseAfterWrite,
    Reading,            // a file being read back
    PauseAfterFirmware,
    PauseBeforeReset,
    Ended,
};

class UpdateSequence {
public:
    UpdateSequence(const UpdateCommandLine& command_line, UpdateWorker& worker, UpdateHost& host);

    // Shows the first status and starts the worker.
    void start();
    // The worker's port opened, or could not be opened.
    void port_opened(ConnectionState state);
    // The worker's operation ended.
    void operation_ended(const OperationEnd& end);
    // The pause asked for with start_timer has elapsed.
    void timer_elapsed();
    // Ends the sequence where it stands (the window is closing), once the worker is
    // gone: a read-back file of the verification is removed. Later events are ignored.
    void abandon();

    SequenceStep step() const { return step_; }
    bool Protection_OK() const { return protection_ok_; }
    // The codes the status lines show now.
    const StatusCodes& codes() const { return codes_; }

private:
    struct Part;

    Part part() const;
    void kind_read(const OperationEnd& end);
    void begin_part();
    void after_write();
    void verified(bool failed);
    // Shows `code` on the current part's line and goes on from there.
    void finish_part(LineCode code);
    void after_firmware();
    void request_reset();
    void pause(std::chrono::milliseconds time, SequenceStep next);
    void end();
    void show();

    const UpdateCommandLine& command_line_;
    UpdateWorker& worker_;
    UpdateHost& host_;
    SequenceStep step_ = SequenceStep::NotStarted;
    StatusCodes codes_{};
    bool protection_ok_ = false;
    bool project_part_ = false;     // the configuration's part is running, not the firmware's
    bool write_failed_ = false;
    std::int32_t written_ = 0;      // Dim of the last write
    LineCode firmware_result_ = LineCode::NotUsed;
    std::optional<std::filesystem::path> read_back_;
};

} // namespace tessaril::boot
