#pragma once
// The converter's communication settings: one field per element of ParGen.xml,
// with the values a new configuration starts from. Numbers the user types are
// held as the text typed; list choices as their 0-based position; switches as flags.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tessaril {

// Positions of the "Type" list.
enum BACnetType : int {
    kBACnetIp = 0,      // "BACnet/IP"
    kBACnetMstp = 1,    // "BACnet MS/TP"
    kBACnetMstpNew = 2, // "BACnet MS/TP (NEW Q618)": MS/TP on the hardware with an Ethernet port
};

// Whether the "Type" position `type` is one of the two MS/TP types.
constexpr bool is_mstp_type(int type)
{
    return type == kBACnetMstp || type == kBACnetMstpNew;
}

// The items of each list, in list order: a stored position indexes these.
inline constexpr std::array<std::string_view, 3> kBACnetTypeItems = {
    "BACnet/IP", "BACnet MS/TP", "BACnet MS/TP (NEW Q618)"};
inline constexpr std::array<std::string_view, 9> kSerBaudrateItems = {
    "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200", "76800"};
inline constexpr std::array<std::string_view, 3> kParityItems = {"NONE", "ODD", "EVEN"};
inline constexpr std::array<std::string_view, 2> kFixCFieldItems = {"0x5X", "0x7X"};
inline constexpr std::array<std::string_view, 8> kMeterBaudItems = {
    "300", "600", "1200", "2400", "4800", "9600", "19200", "38400"};

// The longest device names the dialog's edits accept (BACnet/IP, MS/TP).
inline constexpr std::size_t kBACnetNameMaxLength = 32;
inline constexpr std::size_t kBACnetSerNameMaxLength = 31;

struct CommSettings {
    int BACnet_Type = kBACnetIp;

    // BACnet/IP
    std::string BACnet_IP1 = "192", BACnet_IP2 = "168", BACnet_IP3 = "0", BACnet_IP4 = "5";
    std::string BACnet_SM1 = "255", BACnet_SM2 = "255", BACnet_SM3 = "255", BACnet_SM4 = "0";
    std::string BACnet_GAT1 = "192", BACnet_GAT2 = "168", BACnet_GAT3 = "0", BACnet_GAT4 = "1";
    bool BACnet_EN_GAT = false;
    std::string BACnet_PORT = "47808";
    std::string BACnet_NAME_STA = "devicename1";
    std::string BACnet_DEV_IDE = "1";
    bool BACnet_EN_BBMD = false;
    bool BACnet_EN_FDR = false;
    bool BACnet_IP_Desc_Limit = false; // "BACnet description up to 32 chars", BACnet/IP box

    // BACnet MS/TP
    int BACnet_Ser_Baudrate = 3; // 9600
    int BACnet_Ser_Parity = 0;
    std::string BACnet_Ser_ID = "0";
    std::string BACnet_Ser_NAME_STA = "devicename1";
    std::string BACnet_Ser_Max_Master = "1";
    std::string BACnet_Ser_Max_Info_Frames = "1";
    std::string BACnet_Ser_DEV_IDE = "1";
    std::string BACnet_Ser_Network = "1";
    bool BACnet_MSTP_Desc_Limit = false; // "BACnet description up to 32 chars", MS/TP box

    // Ethernet port of the newer MS/TP hardware. These hold the program-start
    // values; the file replaces them only when it stores BACnet_Type 2.
    std::string Eth2_IP1 = "192", Eth2_IP2 = "168", Eth2_IP3 = "0", Eth2_IP4 = "5";
    std::string Eth2_SM1 = "255", Eth2_SM2 = "255", Eth2_SM3 = "255", Eth2_SM4 = "0";
    std::string Eth2_GAT1 = "192", Eth2_GAT2 = "168", Eth2_GAT3 = "0", Eth2_GAT4 = "1";
    bool Eth2_EN_GAT = false;

    // M-Bus master port
    int Meter_Baud = 0; // 300
    int Meter_Par = 2;  // EVEN
    std::string Meter_Req_Delay = "100";
    std::string Meter_NS_Error_Code = "0";
    bool Enable_Use_Fix_C_Field = false;
    int Use_Fix_C_Field_Value = 0;
    std::string Meter_Extention_TimeOut = "0";
    bool Reset_24H = false;

    bool operator==(const CommSettings&) const = default;
};

} // namespace tessaril
