/*
 * Fills the 2048-byte settings block from ParGen.xml values. fill_settings_block first resets the
 * block to fixed values and to the values used when there is no file, then writes the region
 * addresses for the target. When the file is absent it returns default choices at that point;
 * otherwise it reads the addresses, then the fields of the BACnet mode, then the common M-Bus
 * fields. The order matters: MS/TP mode overwrites the port, the IP instance and the addresses
 * written before it.
 */
#include "core/compiler/settings_block.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/settings_layout.h"
#include "core/comm_settings/comm_settings.h"
#include "core/common/text_codec.h"

namespace tessaril::compiler {
namespace {

using namespace settings;

// Each table is indexed by its list position in ParGen.xml, and the matching Other value is used
// for any position outside the table.
constexpr std::uint32_t kMbusBaudRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
constexpr std::uint32_t kMbusBaudOther = 2400;
// Worked example: position 8 gives 76800, while position 9 or -1 gives 9600.
constexpr std::uint32_t kMstpBaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 76800};
constexpr std::uint32_t kMstpBaudOther = 9600;

// Values of the block before ParGen.xml is read, which stay when it does not exist.
constexpr FixedValue kNoFileValues[] = {
    {kSerialBaud, 9600},
    {kBacnetPort, kDefaultBacnetPort},
    {kMbusBaud, 2400},
    {kMbusParity, 0},
    {kNoSettingsFile, 1},
    {kWirelessTableAddress, bank3::kWirelessTable.device_address},
    {kIpDeviceInstance, 1},
};
// Written only by reset, so a file that exists but lacks the address elements gets kDefaultIp
// instead.
constexpr std::array<std::uint8_t, 4> kNoFileIp{192, 168, 2, 205};

// With Neither, only the addresses and the common M-Bus fields are read from the file.
enum class Mode { Ip, Mstp, Neither };

template <std::size_t N>
std::uint32_t rate(const std::uint32_t (&rates)[N], std::int32_t index, std::uint32_t other)
{
    // The negative test comes first, so the cast to size_t never sees a negative index.
    return index >= 0 && static_cast<std::size_t>(index) < N ? rates[index] : other;
}

template <std::size_t N>
std::optional<std::int32_t> index_of_rate(const std::uint32_t (&rates)[N], std::uint32_t rate)
{
    // Returns the first matching position, and nothing for a rate that is not in the list.
    for (std::size_t i = 0; i < N; ++i)
        if (rates[i] == rate)
            return static_cast<std::int32_t>(i);
    return std::nullopt;
}

// Later puts win for the same field, so the no-file values and addresses override anything the
// fixed values wrote there.
void reset(SettingsBlock& block)
{
    block.fill(0);
    for (const auto& [field, value] : settings::kFixedValues)
        put(block, field, value);
    fill(block, kFixed532, kFixed532Byte);
    fill(block, kFixed559, kFixed559Byte);
    for (const auto& [field, value] : kNoFileValues)
        put(block, field, value);
    put(block, kIpAddress, kNoFileIp);
    put(block, kSubnetMask, kDefaultMask);
    put(block, kGateway, kNoGateway);
    put_text(block, kStationName, kDefaultStationName);
}

void put_station_name(SettingsBlock& block, const SettingsFile& s, std::string_view element)
{
    // The whole field is zeroed first so that a name shorter than the previous one leaves none of
    // its bytes behind.
    fill(block, kStationName, 0);
    // A missing element falls back to the default name, and the UTF-8 text is stored as 8-bit
    // characters.
    put_text(block, kStationName, utf8_to_low_bytes(s.text(element).value_or(kDefaultStationName)));
}

void read_addresses(SettingsBlock& block, const SettingsFile& s, std::string_view prefix,
                    bool esp32_copies)
{
    // settings_octets appends 1 to 4 to this prefix, so "BACnet_" reads BACnet_IP1 to BACnet_IP4.
    const std::string p(prefix);
    const auto ip = settings_octets(s, p + "IP", kDefaultIp);
    const auto mask = settings_octets(s, p + "SM", kDefaultMask);
    const auto gateway = settings_gateway(s, p + "GAT", p + "EN_GAT");
    put(block, kIpAddress, ip);
    put(block, kSubnetMask, mask);
    put(block, kGateway, gateway);
    // Only the ESP32 target keeps a second copy of the addresses.
    if (esp32_copies) {
        put(block, kEsp32IpAddress, ip);
        put(block, kEsp32SubnetMask, mask);
        put(block, kEsp32Gateway, gateway);
    }
}

void read_ip_mode(SettingsBlock& block, const SettingsFile& s, SettingsChoices& choices)
{
    put(block, kBacnetPort, static_cast<std::uint32_t>(s.number_or("BACnet_PORT", kDefaultBacnetPort)));
    put_station_name(block, s, "BACnet_NAME_STA");
    // The instance goes into the choices as well, where it sets the device command object names.
    choices.name_instance = s.number_or("BACnet_DEV_IDE", 1);
    put(block, kIpDeviceInstance, static_cast<std::uint32_t>(choices.name_instance));
    choices.bbmd = s.flag("BACnet_EN_BBMD");
    put(block, kBbmd, choices.bbmd ? kBbmdEnabled : 0);
}

void read_mstp_mode(SettingsBlock& block, const SettingsFile& s, SettingsChoices& choices)
{
    // A missing element gives position 0, which is 1200. The same baud and parity go into both the
    // serial fields and the MS/TP fields.
    const auto baud = rate(kMstpBaudRates, s.number_or("BACnet_Ser_Baudrate", 0), kMstpBaudOther);
    const auto parity = static_cast<std::uint32_t>(s.number_or("BACnet_Ser_Parity", 0));
    put(block, kSerialBaud, baud);
    put(block, kMstpBaud, baud);
    put(block, kSerialParity, parity);
    put(block, kMstpParity, parity);
    put(block, kMstpMac, static_cast<std::uint32_t>(s.number_or("BACnet_Ser_ID", 0)));
    put(block, kMstpMaxMaster, static_cast<std::uint32_t>(s.number_or("BACnet_Ser_Max_Master", 1)));
    put(block, kMstpMaxInfoFrames,
        static_cast<std::uint32_t>(s.number_or("BACnet_Ser_Max_Info_Frames", 1)));
    // The MS/TP instance defaults to 0, whereas the IP instance defaults to 1.
    choices.name_instance = s.number_or("BACnet_Ser_DEV_IDE", 0);
    put(block, kMstpDeviceInstance, static_cast<std::uint32_t>(choices.name_instance));
    put(block, kMstpNetwork, static_cast<std::uint32_t>(s.number_or("BACnet_Ser_Network", 1)));
    put_station_name(block, s, "BACnet_Ser_NAME_STA");
    // The BACnet/IP fields do not apply over MS/TP.
    put(block, kBacnetPort, 0);
    // Zeroes the port and IP instance that reset wrote.
    put(block, kIpDeviceInstance, 0);
    // Replaces the BACnet_ addresses that fill_settings_block wrote with the Eth2_ ones. The ESP32
    // copies are not touched, so they keep the BACnet_ values.
    read_addresses(block, s, "Eth2_", false);
}

void read_common(SettingsBlock& block, const SettingsFile& s)
{
    // A missing Meter_Baud gives position 0, which is 300 bit/s.
    put(block, kMbusBaud, mbus_baud_rate(s.number_or("Meter_Baud", 0)));
    put(block, kMbusParity, static_cast<std::uint32_t>(s.number_or("Meter_Par", 2)));
    // Reached only when the file exists, so the no-file flag stays 1 otherwise.
    put(block, kNoSettingsFile, 0);
    const auto c_value = s.text("Use_Fix_C_Field_Value");
    // Any present text other than "0" selects the 7x value; an absent value or "0" selects 5x. The
    // enable flag is ORed on top as its own bit.
    std::uint32_t c_field = c_value && *c_value != "0" ? kFixedCField7x : kFixedCField5x;
    if (s.flag("Enable_Use_Fix_C_Field"))
        c_field |= kFixedCFieldEnabled;
    put(block, kFixedCField, c_field);
    put(block, kMbusExtendedTimeout,
        static_cast<std::uint32_t>(s.number_or("Meter_Extention_TimeOut", 0)));
    put(block, kReset24h, s.flag("Reset_24H") ? 1 : 0);
}

Mode mode_of(std::int32_t bacnet_type)
{
    if (bacnet_type == kBACnetIp)
        return Mode::Ip;
    if (is_mstp_type(bacnet_type))
        return Mode::Mstp;
    return Mode::Neither;
}

} // namespace

std::uint32_t mbus_baud_rate(std::int32_t index)
{
    return rate(kMbusBaudRates, index, kMbusBaudOther);
}

std::optional<std::int32_t> mbus_baud_index(std::uint32_t rate)
{
    return index_of_rate(kMbusBaudRates, rate);
}

std::optional<std::int32_t> mstp_baud_index(std::uint32_t rate)
{
    return index_of_rate(kMstpBaudRates, rate);
}

std::array<std::uint8_t, 4> settings_octets(const SettingsFile& settings, std::string_view prefix,
                                            const std::array<std::uint8_t, 4>& defaults)
{
    std::array<std::uint8_t, 4> octets{};
    for (std::size_t i = 0; i < octets.size(); ++i)
        octets[i] = static_cast<std::uint8_t>(
            settings.number_or(std::string(prefix) + std::to_string(i + 1), defaults[i]));
    return octets;
}

std::array<std::uint8_t, 4> settings_gateway(const SettingsFile& settings, std::string_view prefix,
                                             std::string_view enable)
{
    return settings.flag(enable) ? settings_octets(settings, prefix, kDefaultGateway) : kNoGateway;
}

SettingsChoices fill_settings_block(SettingsBlock& block, const SettingsFile& s,
                                    SettingsTarget target)
{
    // Reset first, so no byte of an earlier use of the block survives.
    reset(block);
    const bool esp32 = target == SettingsTarget::Esp32;
    if (esp32) {
        put(block, kEsp32ObjectRegion, esp32::kObjects.device_address);
        put(block, kEsp32WiredBlock, esp32::kWiredBlock.device_address);
    }
    // Written before the existence check, so the broadcast table address is set even when there is
    // no file.
    put(block, kBroadcastTableAddress,
        esp32 ? esp32::kBroadcast.device_address : bank3::kBroadcast.device_address);
    SettingsChoices choices;
    // No file: the choices stay at their defaults of short names, instance 1 and no BBMD.
    if (!s.exists())
        return choices;
    // A missing BACnet_Type is treated as BACnet/IP.
    const auto mode = mode_of(s.number_or("BACnet_Type", kBACnetIp));
    choices.long_names = s.flag("BACnet_Desc_Chars_Limit");
    // The BACnet_ addresses are read in every mode, and read_mstp_mode overwrites the main copy
    // afterwards.
    read_addresses(block, s, "BACnet_", esp32);
    if (mode == Mode::Ip)
        read_ip_mode(block, s, choices);
    else if (mode == Mode::Mstp)
        read_mstp_mode(block, s, choices);
    // Runs after the mode fields, so the common M-Bus values are written last.
    read_common(block, s);
    return choices;
}

} // namespace tessaril::compiler
