#include "core/serial_updater/update_sequence.h"

#include "core/serial_updater/boot_memory_map.h"

#include <system_error>

namespace tessaril::boot {

struct UpdateSequence::Part {
    int StatusCodes::*code;
    std::uint8_t section;
    const std::filesystem::path& file;
    bool verify;
    std::filesystem::path (*read_back_file)(const std::filesystem::path&, const LocalTime&);
};

UpdateSequence::UpdateSequence(const UpdateCommandLine& command_line, UpdateWorker& worker,
                               UpdateHost& host)
    : command_line_(command_line), worker_(worker), host_(host)
{
}

bool UpdateSequence::run()
{
    const int f = command_line_.PFirm ? line_code::kWaiting : line_code::kNotUsed;
    const int p = command_line_.PProj ? line_code::kWaiting : line_code::kNotUsed;
    codes_ = {init_code::kWaiting, f, p};
    show();
    if (!connect())
        return false;
    if (!protection_ok_) {
        codes_ = {init_code::kProtection, line_code::kFirmwareProtection, line_code::kProjectProtection};
        show();
        return true;
    }
    if (worker_.res_connessione() < 1) {
        codes_.init = init_code::kDeviceNotFound;
        show();
        return true;
    }
    codes_.init = init_code::kOk;
    show();
    if (!host_.wait(kStepPause))
        return false;

    int firmware = 0;
    if (command_line_.PFirm) {
        const auto result = transfer({&StatusCodes::firmware, kFirmwareSection, command_line_.Firm_File,
                                      command_line_.PRFirm, firmware_read_back_file});
        if (!result)
            return false;
        firmware = *result;
    }
    if (!host_.wait(kStepPause))
        return false;
    if (firmware != 0 && firmware != line_code::kOk) {
        if (!host_.wait(kStepPause))
            return false;
        worker_.reset_scheda();
        return true;
    }

    if (command_line_.PProj) {
        host_.reset_progress();
        host_.follow_progress();
        const auto result = transfer({&StatusCodes::project, kConfigurationSection, command_line_.Proj_File,
                                      command_line_.PRProj, project_read_back_file});
        if (!result)
            return false;
        if (*result == line_code::kOk || *result == line_code::kFileNotFound) {
            if (!host_.wait(kStepPause))
                return false;
            worker_.reset_scheda();
        }
    }
    return true;
}

bool UpdateSequence::connect()
{
    worker_.start_worker();
    if (!host_.wait(kPortSettle))
        return false;
    while (worker_.res_connessione() < 0)
        if (!host_.wait(kSequencePoll))
            return false;
    // The code is taken once the read has ended, however long the reply takes.
    worker_.read_protection();
    if (!wait_until_idle())
        return false;
    const auto kind = worker_.protection();
    protection_ok_ = kind == kSerialDeviceKind || kind == 0;
    return true;
}

std::optional<int> UpdateSequence::transfer(const Part& part)
{
    int& code = codes_.*part.code;
    std::error_code error;
    if (!std::filesystem::is_regular_file(part.file, error)) {
        code = line_code::kFileNotFound;
        show();
        return code;
    }
    std::int32_t Dim = 0;
    const bool written = started(worker_.write_mem_prg(part.section, Dim, part.file), code,
                                 line_code::kWriting);
    if (!wait_until_idle() || !host_.wait(kStepPause))
        return std::nullopt;
    // A write that did not start or did not finish is never reported as OK.
    if (!written || worker_.operation_failed()) {
        code = line_code::kError;
        show();
        return code;
    }
    if (!part.verify) {
        code = line_code::kOk;
        show();
        return code;
    }
    host_.reset_progress();
    const auto read_back = part.read_back_file(part.file, host_.now());
    const bool reading = started(worker_.read_mem_prg(part.section, Dim, read_back), code,
                                 line_code::kReading);
    const bool waited = wait_until_idle();
    if (!waited || !reading || worker_.operation_failed()) {
        std::filesystem::remove(read_back, error);
        if (!waited)
            return std::nullopt;
        code = line_code::kError;
        show();
        return code;
    }
    code = same_as_read_back(part.file, read_back) ? line_code::kOk : line_code::kErrorAfterRead;
    show();
    return code;
}

bool UpdateSequence::started(int result, int& code, int running_code)
{
    if (result != start_result::kStarted) {
        code = line_code::kError;
        show();
        return false;
    }
    code = running_code;
    show();
    host_.follow_progress();
    return true;
}

bool UpdateSequence::wait_until_idle()
{
    while (!worker_.idle())
        if (!host_.wait(kSequencePoll))
            return false;
    return true;
}

void UpdateSequence::show()
{
    host_.Show_Status(codes_.init, codes_.firmware, codes_.project);
}

} // namespace tessaril::boot
