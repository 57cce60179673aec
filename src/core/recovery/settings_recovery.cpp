/*
 * Reads the communication settings back from the settings blocks, trailers and tails of the images
 * into a SettingsReading, one element at a time. Each reader passes r.give the element name, the
 * CommSettings member and the value in the form the compiler stored, and sometimes a note saying
 * the value was held only in part. read_newer_settings chooses IP or MS/TP mode from the MS/TP
 * baud field, and the legacy, trailer and tail readers each cover one layout. notes() then renders
 * the settings to ParGen.xml and reports the elements that no image gave or that were given with a
 * note.
 */
#include "core/recovery/settings_recovery.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/settings_layout.h"
#include "core/comm_settings/pargen_file.h"
#include "core/common/comma_joined.h"
#include "core/common/in_quotes.h"
#include "core/common/text_codec.h"
#include "core/compiler/legacy_images.h"
#include "core/compiler/settings_block.h"
#include "core/recovery/recovery_messages.h"

#include <algorithm>
#include <array>

namespace tessaril::compiler {
namespace {

using S = CommSettings;
using Octets = std::array<std::uint8_t, 4>;

// The fields of one set of addresses and the element names they come from.
struct AddressFields {
    std::string_view prefix; // "BACnet_" or "Eth2_"
    // Member pointers into CommSettings, one per octet, so one routine fills either address group.
    std::array<std::string S::*, 4> ip;
    std::array<std::string S::*, 4> mask;
    std::array<std::string S::*, 4> gateway;
    bool S::*gateway_enabled;
};

constexpr AddressFields kBacnetAddresses{
    "BACnet_",
    {&S::BACnet_IP1, &S::BACnet_IP2, &S::BACnet_IP3, &S::BACnet_IP4},
    {&S::BACnet_SM1, &S::BACnet_SM2, &S::BACnet_SM3, &S::BACnet_SM4},
    {&S::BACnet_GAT1, &S::BACnet_GAT2, &S::BACnet_GAT3, &S::BACnet_GAT4},
    &S::BACnet_EN_GAT,
};

constexpr AddressFields kEth2Addresses{
    "Eth2_",
    {&S::Eth2_IP1, &S::Eth2_IP2, &S::Eth2_IP3, &S::Eth2_IP4},
    {&S::Eth2_SM1, &S::Eth2_SM2, &S::Eth2_SM3, &S::Eth2_SM4},
    {&S::Eth2_GAT1, &S::Eth2_GAT2, &S::Eth2_GAT3, &S::Eth2_GAT4},
    &S::Eth2_EN_GAT,
};

// The elements the compiler reads only for BACnet/IP, or only for MS/TP.
constexpr std::string_view kIpOnly[] = {"BACnet_PORT", "BACnet_NAME_STA", "BACnet_DEV_IDE", "BACnet_EN_BBMD"};
constexpr std::string_view kMstpPrefix = "BACnet_Ser_";
constexpr std::string_view kUnused = "BACnet_EN_FDR";


// The list position whose rate a position outside the list gives.
constexpr int kSerBaudrateOtherIndex = 3;

// Reads a field at an optional base offset; tails and trailers pass the offset where they start.
std::uint64_t number(Bytes block, const Field& field, std::size_t base = 0)
{
    return read_number(block, field, base);
}

// The text of a 32-bit integer element whose value the compiler stored.
std::string integer_text(std::uint64_t stored)
{
    // Takes the low 32 bits as signed, so a stored 4294967295 comes back as the text -1.
    return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(stored)));
}

std::string decimal(std::uint64_t stored)
{
    return std::to_string(stored);
}

Octets octets(Bytes block, const Field& field)
{
    Octets out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>(number(block, {field.name, field.offset + i, 1}));
    return out;
}

// The zero-ended 8-bit text of a text field.
std::string field_bytes(Bytes block, const Field& field, std::size_t base = 0)
{
    // Takes the whole field width and cuts at the first zero; a field with no zero gives all its
    // bytes.
    const auto bytes = block.subspan(base + field.offset, field.width);
    return std::string(bytes.begin(), std::ranges::find(bytes, std::uint8_t{0}));
}

std::string field_text(Bytes block, const Field& field, std::size_t base = 0)
{
    return low_bytes_to_utf8(field_bytes(block, field, base));
}

void give_octets(SettingsReading& r, const std::string& element, const std::array<std::string S::*, 4>& fields,
                 const Octets& values)
{
    // Element names are numbered from 1: prefix "BACnet_IP" gives BACnet_IP1 to BACnet_IP4.
    for (std::size_t i = 0; i < fields.size(); ++i)
        r.give(element + std::to_string(i + 1), fields[i], decimal(values[i]));
}

// Address, mask and gateway, with the gateway switched off when it reads 255.255.255.255.
void give_addresses(SettingsReading& r, const AddressFields& f, const Octets& ip, const Octets& mask,
                    const Octets& gateway)
{
    const std::string prefix(f.prefix);
    give_octets(r, prefix + "IP", f.ip, ip);
    give_octets(r, prefix + "SM", f.mask, mask);
    // With kNoGateway the switch is given as off, and each gateway octet gets the CommSettings
    // default with kNoteGatewayOff, since the real octets were not stored.
    const bool enabled = gateway != kNoGateway;
    r.give(prefix + "EN_GAT", f.gateway_enabled, enabled);
    if (enabled) {
        give_octets(r, prefix + "GAT", f.gateway, gateway);
        return;
    }
    // Static, so the defaults are built once and reused.
    static const S defaults{};
    for (std::size_t i = 0; i < f.gateway.size(); ++i)
        r.give(prefix + "GAT" + std::to_string(i + 1), f.gateway[i], defaults.*f.gateway[i], kNoteGatewayOff);
}

void give_meter_baud_rate(SettingsReading& r, std::uint64_t rate)
{
    // A rate outside mbus_baud_index's list gives nothing for Meter_Baud.
    if (const auto index = mbus_baud_index(static_cast<std::uint32_t>(rate)))
        r.give("Meter_Baud", &S::Meter_Baud, *index);
}

void read_ip_mode(SettingsReading& r, Bytes block)
{
    using namespace settings;
    r.give("BACnet_Type", &S::BACnet_Type, static_cast<int>(kBACnetIp));
    give_addresses(r, kBacnetAddresses, octets(block, kIpAddress), octets(block, kSubnetMask), octets(block, kGateway));
    r.give("BACnet_PORT", &S::BACnet_PORT, decimal(number(block, kBacnetPort)));
    r.give("BACnet_NAME_STA", &S::BACnet_NAME_STA, field_text(block, kStationName));
    r.give("BACnet_DEV_IDE", &S::BACnet_DEV_IDE, integer_text(number(block, kIpDeviceInstance)));
    // Only the enable bit of the BBMD field decides the flag.
    r.give("BACnet_EN_BBMD", &S::BACnet_EN_BBMD, (number(block, kBbmd) & kBbmdEnabled) != 0);
}

void read_mstp_mode(SettingsReading& r, Bytes block)
{
    using namespace settings;
    // The block keeps the rate, which a position outside the list gives as 9600
    // too; the MS/TP image keeps the position itself.
    if (const auto index = mstp_baud_index(static_cast<std::uint32_t>(number(block, kMstpBaud))))
        r.give("BACnet_Ser_Baudrate", &S::BACnet_Ser_Baudrate, *index,
               *index == kSerBaudrateOtherIndex ? std::optional(kNoteBaudRateOnly) : std::nullopt);
    r.give("BACnet_Ser_Parity", &S::BACnet_Ser_Parity, static_cast<int>(number(block, kSerialParity)));
    // The MAC always carries kNoteMacLowByte.
    r.give("BACnet_Ser_ID", &S::BACnet_Ser_ID, decimal(number(block, kMstpMac)), kNoteMacLowByte);
    r.give("BACnet_Ser_NAME_STA", &S::BACnet_Ser_NAME_STA, field_text(block, kStationName));
    r.give("BACnet_Ser_Max_Master", &S::BACnet_Ser_Max_Master, decimal(number(block, kMstpMaxMaster)));
    r.give("BACnet_Ser_Max_Info_Frames", &S::BACnet_Ser_Max_Info_Frames, decimal(number(block, kMstpMaxInfoFrames)));
    r.give("BACnet_Ser_DEV_IDE", &S::BACnet_Ser_DEV_IDE, integer_text(number(block, kMstpDeviceInstance)));
    r.give("BACnet_Ser_Network", &S::BACnet_Ser_Network, decimal(number(block, kMstpNetwork)));
    const auto ip = octets(block, kIpAddress);
    const auto mask = octets(block, kSubnetMask);
    const auto gateway = octets(block, kGateway);
    give_addresses(r, kEth2Addresses, ip, mask, gateway);
    // Without an Eth2_ group the compiler stores these values; any other means the
    // file held one, as the newer MS/TP hardware's files do, though the older
    // type's may too: only the MS/TP image tells the hardware.
    const bool eth2 = ip != kDefaultIp || mask != kDefaultMask || gateway != kNoGateway;
    r.give("BACnet_Type", &S::BACnet_Type, static_cast<int>(eth2 ? kBACnetMstpNew : kBACnetMstp),
           kNoteHardwareUnknown);
}

void read_common(SettingsReading& r, Bytes block)
{
    using namespace settings;
    give_meter_baud_rate(r, number(block, kMbusBaud));
    r.give("Meter_Par", &S::Meter_Par, static_cast<int>(number(block, kMbusParity)));
    const auto c_field = number(block, kFixedCField);
    // The enable bit and the value share one field: the bit sets the switch, and the remaining
    // bits give 1 when they equal kFixedCField7x and 0 otherwise.
    r.give("Enable_Use_Fix_C_Field", &S::Enable_Use_Fix_C_Field, (c_field & kFixedCFieldEnabled) != 0);
    r.give("Use_Fix_C_Field_Value", &S::Use_Fix_C_Field_Value,
           (c_field & ~std::uint64_t{kFixedCFieldEnabled}) == kFixedCField7x ? 1 : 0);
    r.give("Meter_Extention_TimeOut", &S::Meter_Extention_TimeOut, integer_text(number(block, kMbusExtendedTimeout)));
    // Any nonzero value counts as enabled.
    r.give("Reset_24H", &S::Reset_24H, number(block, kReset24h) != 0);
}

// Why no image held an element that ParGen.xml holds.
int missing_reason(std::string_view element, int bacnet_type)
{
    // kUnused is checked before the mode; then MS/TP-only elements in IP mode and IP-only elements
    // in any other mode get their own reasons, and the rest are simply not in the images. Example:
    // BACnet_Ser_Parity with an IP BACnet_Type gives kNoteMstpOnly.
    if (element == kUnused)
        return kNoteUnused;
    const bool mstp_only = element.starts_with(kMstpPrefix);
    const bool ip_only = std::ranges::find(kIpOnly, element) != std::end(kIpOnly);
    if (bacnet_type == kBACnetIp && mstp_only)
        return kNoteMstpOnly;
    if (bacnet_type != kBACnetIp && ip_only)
        return kNoteIpOnly;
    return kNoteNotInTheImages;
}

} // namespace

bool SettingsReading::held_whole(std::string_view element) const
{
    // An element is held whole when it was given with no note attached.
    const auto found = held_.find(element);
    return found != held_.end() && !found->second;
}

std::vector<RecoveryNote> SettingsReading::notes(std::string_view images) const
{
    // The settings are rendered as ParGen text and parsed back, so every element the file would
    // hold is checked in its written form; if the parse fails, there are no notes at all.
    const auto written = parse_pargen_values(pargen_text(settings));
    // The elements no image held, by the note that says why: their names and their values.
    std::map<int, std::pair<std::vector<std::string>, std::vector<std::string>>> missing;
    std::vector<RecoveryNote> out;
    for (const auto& [element, text] : written.value_or(ParGenValues{})) {
        const auto found = held_.find(element);
        if (found == held_.end()) {
            auto& [elements, values] = missing[missing_reason(element, settings.BACnet_Type)];
            elements.push_back(element);
            values.push_back(element + " = " + in_quotes(text));
        } else if (found->second) {
            // An element given with a note yields that note with the element and its written
            // value.
            out.push_back({*found->second, {element, in_quotes(text)}});
        }
    }
    // One note per reason lists all its elements and values comma-joined, then the images read.
    for (const auto& [note, written_values] : missing)
        out.push_back({note,
                       {comma_joined(written_values.first), comma_joined(written_values.second), std::string(images)}});
    return out;
}

void read_newer_settings(SettingsReading& r, Bytes block, bool esp32)
{
    using namespace settings;
    // A flag of 1 means no settings file; value_or keeps true if an earlier image set it, so one
    // image with the file is enough.
    if (number(block, kNoSettingsFile) == 1) {
        r.file_existed = r.file_existed.value_or(false);
        return;
    }
    r.file_existed = true;
    // A nonzero MS/TP baud selects MS/TP mode; zero selects IP.
    if (number(block, kMstpBaud) != 0)
        read_mstp_mode(r, block);
    else
        read_ip_mode(r, block);
    if (esp32)
        give_addresses(r, kBacnetAddresses, octets(block, kEsp32IpAddress), octets(block, kEsp32SubnetMask),
                       octets(block, kEsp32Gateway));
    read_common(r, block);
}

void read_legacy_settings(SettingsReading& r, Bytes block, bool file_existed)
{
    using namespace legacy_settings;
    if (!file_existed) {
        r.file_existed = r.file_existed.value_or(false);
        return;
    }
    r.file_existed = true;
    r.give("BACnet_Type", &S::BACnet_Type, static_cast<int>(kBACnetIp));
    give_addresses(r, kBacnetAddresses, octets(block, kIpAddress), octets(block, kSubnetMask), octets(block, kGateway));
    r.give("BACnet_PORT", &S::BACnet_PORT, decimal(number(block, kBacnetPort)));
    // A name of 16 characters runs into the blank that fills the 17th byte.
    auto name = field_bytes(block, kStationName);
    // The length test uses the 17th byte's offset, so only a name that reaches that byte and ends
    // in the filler is cut back by one.
    if (name.size() == kStationName17th.offset - kStationName.offset + 1 && name.back() == kStationNameFiller)
        name.pop_back();
    // A name that fills the whole field width is given with kNoteLegacyStationName.
    r.give("BACnet_NAME_STA", &S::BACnet_NAME_STA, low_bytes_to_utf8(name),
           name.size() == kStationName.width ? std::optional(kNoteLegacyStationName) : std::nullopt);
    r.give("BACnet_DEV_IDE", &S::BACnet_DEV_IDE, integer_text(number(block, kDeviceInstance)));
    give_meter_baud_rate(r, number(block, kMbusBaud));
    // The older parity is stored in another form and is mapped through legacy_parity_index.
    r.give("Meter_Par", &S::Meter_Par, legacy_parity_index(static_cast<std::uint32_t>(number(block, kMbusParity))));
}

void read_wired_trailer(SettingsReading& r, Bytes block, std::size_t trailer)
{
    using namespace wired_trailer;
    // Every field lies at the trailer offset the caller supplies.
    r.give("Meter_Baud", &S::Meter_Baud, static_cast<int>(number(block, kMeterBaud, trailer)));
    r.give("Meter_Par", &S::Meter_Par, static_cast<int>(number(block, kMeterPar, trailer)));
    r.give("Meter_Req_Delay", &S::Meter_Req_Delay, integer_text(number(block, kMeterReqDelay32, trailer)));
    r.give("Meter_NS_Error_Code", &S::Meter_NS_Error_Code, decimal(number(block, kNsErrorCode, trailer)));
}

void read_first_generation_trailer(SettingsReading& r, Bytes image, std::size_t trailer)
{
    using namespace first_generation::trailer;
    r.give("Meter_Baud", &S::Meter_Baud, static_cast<int>(number(image, kMeterBaud, trailer)));
    r.give("Meter_Par", &S::Meter_Par, static_cast<int>(number(image, kMeterPar, trailer)));
    // Read through kMeterReqDelay rather than the 32-bit field of the wired trailer, and always
    // noted with kNoteShortDelay.
    r.give("Meter_Req_Delay", &S::Meter_Req_Delay, decimal(number(image, kMeterReqDelay, trailer)), kNoteShortDelay);
    r.give("Meter_NS_Error_Code", &S::Meter_NS_Error_Code, decimal(number(image, kNsErrorCode, trailer)));
}

void read_mstp_tail(SettingsReading& r, Bytes image, std::size_t tail)
{
    using namespace mstp_tail;
    // A tail means the settings file existed, so this is set with no condition.
    r.file_existed = true;
    r.give("BACnet_Type", &S::BACnet_Type,
           static_cast<int>(number(image, kNewHardware, tail) == 1 ? kBACnetMstpNew : kBACnetMstp));
    r.give("BACnet_Ser_Baudrate", &S::BACnet_Ser_Baudrate, static_cast<int>(number(image, kMstpBaudIndex, tail)));
    r.give("BACnet_Ser_Parity", &S::BACnet_Ser_Parity, static_cast<int>(number(image, kMstpParity, tail)));
    // The compiler reads an address that is not a number as 0 for the byte and 1
    // for the 32-bit copy, which no number gives.
    const auto mac = number(image, kMstpMac, tail);
    const auto mac32 = number(image, kMstpMac32, tail);
    // That pair gives an empty address with kNoteNotANumber; otherwise the 32-bit copy is the
    // value.
    if (mac == 0 && mac32 == 1)
        r.give("BACnet_Ser_ID", &S::BACnet_Ser_ID, std::string(), kNoteNotANumber);
    else
        r.give("BACnet_Ser_ID", &S::BACnet_Ser_ID, integer_text(mac32));
    r.give("Meter_Baud", &S::Meter_Baud, static_cast<int>(number(image, kMeterBaud, tail)));
    r.give("Meter_Par", &S::Meter_Par, static_cast<int>(number(image, kMeterPar, tail)));
    r.give("Meter_Req_Delay", &S::Meter_Req_Delay, decimal(number(image, kMeterReqDelay, tail)), kNoteShortDelay);
    r.give("Meter_NS_Error_Code", &S::Meter_NS_Error_Code, decimal(number(image, kNsErrorCode, tail)));
    const auto name = field_text(image, kStationName, tail);
    // An empty name is noted with kNoteMstpStationName.
    r.give("BACnet_Ser_NAME_STA", &S::BACnet_Ser_NAME_STA, name,
           name.empty() ? std::optional(kNoteMstpStationName) : std::nullopt);
}

void give_name_mode(SettingsReading& r, bool long_names, std::optional<int> lost)
{
    // The one element sets both the IP and the MS/TP limits, with the same value and note.
    r.give("BACnet_Desc_Chars_Limit", &S::BACnet_IP_Desc_Limit, long_names, lost);
    r.give("BACnet_Desc_Chars_Limit", &S::BACnet_MSTP_Desc_Limit, long_names, lost);
}

} // namespace tessaril::compiler
