#pragma once
// The serial updater's automatic sequence: connect, check the device kind, write and
// verify the firmware, then the configuration image, showing each step on the three
// status lines. The window supplies the waiting and the display.

#include "core/serial_updater/read_back.h"
#include "core/serial_updater/status_texts.h"
#include "core/serial_updater/update_command_line.h"
#include "core/serial_updater/update_worker.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace tessaril::boot {

// Kind code of the device this program updates; 0 (nothing read) is accepted too.
inline constexpr std::int32_t kSerialDeviceKind = 0x97;

// Time the worker and the device get after the port opens.
inline constexpr std::chrono::milliseconds kPortSettle{1200};
// Pause between the steps of the sequence.
inline constexpr std::chrono::milliseconds kStepPause{500};
// How often the sequence looks at the worker while it waits.
inline constexpr std::chrono::milliseconds kSequencePoll{10};

class UpdateHost {
public:
    virtual ~UpdateHost() = default;

    // Shows the three status lines.
    virtual void Show_Status(int init, int firmware, int project) = 0;
    // Puts the progress bar back to 0.
    virtual void reset_progress() = 0;
    // Makes the progress bar follow the worker's transfer until the worker is idle.
    virtual void follow_progress() = 0;
    // Lets `time` pass while the window stays responsive; false when the window is closing.
    virtual bool wait(std::chrono::milliseconds time) = 0;
    // The current local time, for read-back file names.
    virtual LocalTime now() const = 0;
};

struct StatusCodes {
    int init;
    int firmware;
    int project;

    bool operator==(const StatusCodes&) const = default;
};

class UpdateSequence {
public:
    UpdateSequence(const UpdateCommandLine& command_line, UpdateWorker& worker, UpdateHost& host);

    // Runs the whole sequence; false when it was cut short because the window is closing.
    bool run();

    bool Protection_OK() const { return protection_ok_; }
    // The codes the status lines show now.
    const StatusCodes& codes() const { return codes_; }

private:
    struct Part;

    // Writes and optionally verifies one file; the line's final code, or nothing when cut short.
    std::optional<int> transfer(const Part& part);
    // Shows the running code when the operation started, "Error" when it did not.
    bool started(int result, int& code, int running_code);
    bool wait_until_idle();
    // Waits for the end of the connection attempt and reads the device kind code.
    bool connect();
    void show();

    const UpdateCommandLine& command_line_;
    UpdateWorker& worker_;
    UpdateHost& host_;
    StatusCodes codes_{};
    bool protection_ok_ = false;
};

} // namespace tessaril::boot
