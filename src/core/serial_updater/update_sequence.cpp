/*
 * Drives the automatic update as a chain of steps, each ended by an event. start has the worker
 * open the port, port_opened waits out a settle pause, and the kind-code read decides whether
 * writing may go on. Then the firmware part and the configuration part each write, pause, and may
 * read back and compare. step_ records which event is awaited, and an event that does not fit the
 * step is ignored. project_part_ selects the current part, which part() builds from the command
 * line; every change of codes_ is pushed to the host, and end() reports the finish.
 */
#include "core/serial_updater/update_sequence.h"

#include "core/serial_updater/boot_memory_map.h"

#include <system_error>
#include <utility>

namespace tessaril::boot {

namespace fs = std::filesystem;

// The firmware's or the configuration image's share of the sequence.
struct UpdateSequence::Part {
    // Member pointer into StatusCodes, so the same code path sets either the firmware or the
    // project line.
    LineCode StatusCodes::*code;
    std::uint8_t section;
    // Refers into command_line_, so the command line must outlive the sequence.
    const fs::path& file;
    bool verify;
    fs::path (*read_back_file)(const fs::path&, const LocalTime&);
};

UpdateSequence::UpdateSequence(const UpdateCommandLine& command_line, UpdateWorker& worker,
                               UpdateHost& host)
    : command_line_(command_line), worker_(worker), host_(host)
{
}

UpdateSequence::Part UpdateSequence::part() const
{
    if (project_part_)
        return {&StatusCodes::project, kConfigurationSection, command_line_.Proj_File, command_line_.PRProj,
                project_read_back_file};
    return {&StatusCodes::firmware, kFirmwareSection, command_line_.Firm_File, command_line_.PRFirm,
            firmware_read_back_file};
}

void UpdateSequence::start()
{
    // A second call is ignored, so the worker is started only once.
    if (step_ != SequenceStep::NotStarted)
        return;
    const auto waiting_if = [](bool used) { return used ? LineCode::Waiting : LineCode::NotUsed; };
    codes_ = {InitCode::Waiting, waiting_if(command_line_.PFirm), waiting_if(command_line_.PProj)};
    show();
    step_ = SequenceStep::Connecting;
    worker_.start_worker();
}

void UpdateSequence::port_opened(ConnectionState state)
{
    // Trying is not an outcome yet; the sequence keeps waiting for a later event.
    if (step_ != SequenceStep::Connecting || state == ConnectionState::Trying)
        return;
    if (state != ConnectionState::Open) {
        codes_.init = InitCode::DeviceNotFound;
        show();
        return end();
    }
    pause(kPortSettle, SequenceStep::Settling);
}

void UpdateSequence::timer_elapsed()
{
    switch (step_) {
    case SequenceStep::Settling:
        step_ = SequenceStep::ReadingKind;
        // A read that cannot start is handled as a read that failed, so INIT shows Device Not
        // Found and the sequence ends.
        if (worker_.read_protection() != StartResult::Started)
            kind_read({Operation::KindRead, true, -1});
        return;
    case SequenceStep::PauseAfterInit:
        // With no firmware to write, the firmware's pause is taken straight away; firmware_result_
        // stays NotUsed, so after_firmware does not treat it as a failure.
        if (command_line_.PFirm)
            return begin_part();
        return pause(kStepPause, SequenceStep::PauseAfterFirmware);
    case SequenceStep::PauseAfterWrite:
        return after_write();
    case SequenceStep::PauseAfterFirmware:
        return after_firmware();
    case SequenceStep::PauseBeforeReset:
        request_reset();
        return end();
    default:
        return;
    }
}

void UpdateSequence::operation_ended(const OperationEnd& ended)
{
    switch (step_) {
    case SequenceStep::ReadingKind:
        return kind_read(ended);
    case SequenceStep::Writing:
        // The outcome is kept through the pause, after which after_write decides between Error, OK
        // and verification.
        write_failed_ = ended.failed;
        return pause(kStepPause, SequenceStep::PauseAfterWrite);
    case SequenceStep::Reading:
        return verified(ended.failed);
    default:
        return;
    }
}

void UpdateSequence::abandon()
{
    // Only a verification still running holds a read-back path.
    if (read_back_) {
        std::error_code ignored;
        fs::remove(*read_back_, ignored);
        read_back_.reset();
    }
    step_ = SequenceStep::Ended;
}

void UpdateSequence::kind_read(const OperationEnd& ended)
{
    if (ended.failed) {
        // The device never answered the read: nothing is written.
        const auto error_if = [](bool used) { return used ? LineCode::Error : LineCode::NotUsed; };
        codes_ = {InitCode::DeviceNotFound, error_if(command_line_.PFirm), error_if(command_line_.PProj)};
        show();
        return end();
    }
    // Kind code 0x97 and kind code 0 pass; anything else stops the sequence before any write.
    protection_ok_ = serial_device_kind_accepted(ended.kind_code);
    if (!protection_ok_) {
        // Both part lines show protection, whether or not they were asked for.
        codes_ = {InitCode::Protection, LineCode::FirmwareProtection, LineCode::ProjectProtection};
        show();
        return end();
    }
    codes_.init = InitCode::Ok;
    show();
    pause(kStepPause, SequenceStep::PauseAfterInit);
}

void UpdateSequence::begin_part()
{
    const auto p = part();
    std::error_code error;
    // A missing path, something that is not a regular file, or a failing status check reports File
    // not found without touching the device.
    if (!fs::is_regular_file(p.file, error))
        return finish_part(LineCode::FileNotFound);
    // The worker sets written_ to the file size, and a later read-back reads that many bytes.
    written_ = 0;
    if (worker_.write_mem_prg(p.section, written_, p.file) != StartResult::Started)
        return finish_part(LineCode::Error);
    codes_.*p.code = LineCode::Writing;
    show();
    step_ = SequenceStep::Writing;
}

void UpdateSequence::after_write()
{
    const auto p = part();
    // A write that did not finish is never reported as OK.
    if (write_failed_)
        return finish_part(LineCode::Error);
    if (!p.verify)
        return finish_part(LineCode::Ok);
    host_.reset_progress();
    // The name takes the current local time, so each verification gets a fresh file.
    read_back_ = p.read_back_file(p.file, host_.now());
    if (worker_.read_mem_prg(p.section, written_, *read_back_) != StartResult::Started) {
        // The path is dropped because no read was started, so abandon will not try to remove it.
        read_back_.reset();
        return finish_part(LineCode::Error);
    }
    codes_.*p.code = LineCode::Reading;
    show();
    step_ = SequenceStep::Reading;
}

void UpdateSequence::verified(bool failed)
{
    // Taking the path out clears read_back_ first, so a later abandon does not try to remove it
    // again.
    const auto read_back = *std::exchange(read_back_, std::nullopt);
    if (failed) {
        std::error_code ignored;
        fs::remove(read_back, ignored);
        return finish_part(LineCode::Error);
    }
    // same_as_read_back deletes the read-back file itself, whatever the outcome.
    finish_part(same_as_read_back(part().file, read_back) ? LineCode::Ok : LineCode::ErrorAfterRead);
}

void UpdateSequence::finish_part(LineCode code)
{
    codes_.*part().code = code;
    show();
    // The firmware part always goes on to after_firmware, whatever its result.
    if (!project_part_) {
        firmware_result_ = code;
        return pause(kStepPause, SequenceStep::PauseAfterFirmware);
    }
    // For the project part, OK or File not found leads to the reset request; any other result ends
    // the sequence without one.
    if (code == LineCode::Ok || code == LineCode::FileNotFound)
        return pause(kStepPause, SequenceStep::PauseBeforeReset);
    end();
}

void UpdateSequence::after_firmware()
{
    // A failure of the firmware skips the configuration image.
    if (firmware_result_ != LineCode::NotUsed && firmware_result_ != LineCode::Ok)
        return pause(kStepPause, SequenceStep::PauseBeforeReset);
    // With no project to write, the sequence ends without a reset request.
    if (!command_line_.PProj)
        return end();
    host_.reset_progress();
    project_part_ = true;
    begin_part();
}

void UpdateSequence::request_reset()
{
    // Nothing reaches the device either way, and a refusal is reported by the worker.
    static_cast<void>(worker_.reset_scheda());
}

void UpdateSequence::pause(std::chrono::milliseconds time, SequenceStep next)
{
    // The step is set before the timer starts, so the elapse is matched to this step.
    step_ = next;
    host_.start_timer(time);
}

void UpdateSequence::end()
{
    step_ = SequenceStep::Ended;
    host_.sequence_finished();
}

void UpdateSequence::show()
{
    host_.Show_Status(codes_);
}

} // namespace tessaril::boot
