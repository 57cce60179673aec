#pragma once
// Reading the communication settings back out of bank images. Each kind of
// image holds a part of ParGen.xml: the settings blocks of the newer images,
// the legacy settings block, the trailers of the node blocks and the MS/TP
// settings tail. Every reading records which elements it gave and whether it
// gave them whole, so the images given together make the best settings, and
// the elements none of them held can be named.

#include "core/bank_image/image_reading.h"
#include "core/comm_settings/comm_settings.h"
#include "core/recovery/recovery_note.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaril::compiler {

class SettingsReading {
public:
    // Whether ParGen.xml existed when the images were compiled, once an image said so.
    std::optional<bool> file_existed;
    CommSettings settings;

    // Gives an element's value unless an image that held it whole already gave
    // it; `lost` is the note on what of the value the image could not keep
    // (nothing when it kept it whole).
    template <typename Value>
    void give(std::string_view element, Value CommSettings::*field, Value value,
              std::optional<int> lost = std::nullopt)
    {
        const auto found = held_.find(element);
        if (found != held_.end() && !found->second && lost)
            return;
        settings.*field = std::move(value);
        held_.insert_or_assign(std::string(element), lost);
    }

    // Whether an image gave the element, and whether whole.
    bool held(std::string_view element) const { return held_.contains(element); }
    bool held_whole(std::string_view element) const;

    // The notes on the elements ParGen.xml holds that no image gave, or gave in
    // part; `images` names the images read, for the reason.
    std::vector<RecoveryNote> notes(std::string_view images) const;

private:
    std::map<std::string, std::optional<int>, std::less<>> held_; // element -> the note on what was lost
};

// From a settings block of bank3.bin or bank1_ESP32.bin (`esp32`), whose byte
// sum the caller has checked.
void read_newer_settings(SettingsReading& reading, Bytes block, bool esp32);

// From the legacy settings block of a first-generation bank1.bin; `file_existed`
// tells whether the image closes with a trailer.
void read_legacy_settings(SettingsReading& reading, Bytes legacy_block, bool file_existed);

// From the trailer of a wired node block of the newer images.
void read_wired_trailer(SettingsReading& reading, Bytes block, std::size_t trailer);

// From the trailer of a first-generation bank1.bin.
void read_first_generation_trailer(SettingsReading& reading, Bytes image, std::size_t trailer);

// From the settings tail of an MS/TP serial bank1.bin.
void read_mstp_tail(SettingsReading& reading, Bytes image, std::size_t tail);

// The object name mode, which the object tables show by their layout or their names.
void give_name_mode(SettingsReading& reading, bool long_names, std::optional<int> lost = std::nullopt);

} // namespace tessaril::compiler
