#pragma once
// Configurations made from a seed, for the recovery's round trip: wired and
// wireless meters, "By Type" and "By Position" variables, both name lengths,
// every BACnet type with every serial setting (list positions outside their
// lists, addresses that are not numbers or do not fit a byte, the Ethernet port
// of the newer hardware also on the older type), broadcast rows, switched-off
// nodes and variables, and texts with characters outside ASCII. Every value is
// one the configuration's files hold as written.

#include "core/comm_settings/comm_settings.h"
#include "core/mbus_network/bdt_row.h"
#include "core/mbus_network/network_records.h"
#include "core/mbus_network/wireless_attributes.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tessaril::compiler::testing_support {

struct GeneratedConfiguration {
    std::optional<CommSettings> settings; // nothing: no ParGen.xml
    std::vector<TNodo> nodes;
    std::vector<WirelessAttributes> wireless; // one per node
    std::vector<BdtRow> rows;
};

class ConfigurationGenerator {
public:
    explicit ConfigurationGenerator(std::uint32_t seed) : random_(seed) {}

    GeneratedConfiguration make()
    {
        GeneratedConfiguration c;
        if (chance(12))
            c.settings = settings();
        const int nodes = number(0, 9);
        int wireless = 0;
        for (int i = 0; i < nodes; ++i) {
            c.nodes.push_back(node());
            c.wireless.push_back(wireless < 32 && !chance(4) ? (++wireless, wireless_meter()) : WirelessAttributes{});
        }
        for (int i = number(0, 10); i > 0; --i)
            c.rows.push_back(row());
        return c;
    }

private:
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    std::uint32_t any32() { return static_cast<std::uint32_t>(random_()); }
    bool flag() { return number(0, 1) == 1; }
    // True except once in `n` times.
    bool chance(int n) { return number(1, n) != 1; }
    std::string decimal(int low, int high) { return std::to_string(number(low, high)); }
    // One of `values`.
    template <typename T, std::size_t N>
    T one_of(const T (&values)[N]) { return values[number(0, static_cast<int>(N) - 1)]; }

    // A list position: one of the list's `items` mostly, else one outside the list
    // that a byte still holds.
    int position(int items)
    {
        static const int kOutside[] = {9, 12, 100, 255};
        return chance(4) ? number(0, items - 1) : one_of(kOutside);
    }

    // A number typed as text: within `low`..`high` mostly, else one that does not
    // fit the field, is written another way, or is not a number at all.
    std::string typed(int low, int high)
    {
        static const char* const kOdd[] = {"x", "", "300", "-1", "$7F", "0x10", "65536", "12a"};
        return chance(5) ? decimal(low, high) : std::string(one_of(kOdd));
    }

    // Descriptions take any character whose low byte the images keep, control
    // characters included, but none the images keep as a zero byte, which the
    // compiler refuses in a name; names of settings stay printable, as an
    // element's text cannot keep a carriage return.
    std::string text(int longest, bool printable)
    {
        static const char* const kPieces[] = {"a", "Z", "7", " ", "_", "-", "&", "<", "\"", "'", "é", "°", "³",
                                              "ä", "€", "Ω", "ā", "Ċ", "\t", "m"};
        std::string out;
        for (int n = number(0, longest); n > 0; --n) {
            const auto* piece = kPieces[number(0, printable ? 14 : 19)];
            out += piece;
        }
        return out;
    }

    void octets(std::string& a, std::string& b, std::string& c, std::string& d)
    {
        for (auto* octet : {&a, &b, &c, &d})
            *octet = decimal(0, 255);
    }

    CommSettings settings()
    {
        CommSettings s;
        s.BACnet_Type = number(0, 2);
        octets(s.BACnet_IP1, s.BACnet_IP2, s.BACnet_IP3, s.BACnet_IP4);
        octets(s.BACnet_SM1, s.BACnet_SM2, s.BACnet_SM3, s.BACnet_SM4);
        octets(s.BACnet_GAT1, s.BACnet_GAT2, s.BACnet_GAT3, s.BACnet_GAT4);
        s.BACnet_EN_GAT = flag();
        s.BACnet_PORT = decimal(0, 65535);
        s.BACnet_NAME_STA = text(32, true);
        s.BACnet_DEV_IDE = decimal(0, 4194303);
        s.BACnet_EN_BBMD = chance(3);
        s.BACnet_IP_Desc_Limit = s.BACnet_MSTP_Desc_Limit = flag();
        s.BACnet_Ser_Baudrate = position(9);
        s.BACnet_Ser_Parity = position(3);
        s.BACnet_Ser_ID = typed(0, 127);
        s.BACnet_Ser_NAME_STA = text(31, true);
        s.BACnet_Ser_Max_Master = decimal(1, 127);
        s.BACnet_Ser_Max_Info_Frames = decimal(1, 100);
        s.BACnet_Ser_DEV_IDE = decimal(0, 4194303);
        s.BACnet_Ser_Network = decimal(1, 65534);
        if (chance(3)) {
            octets(s.Eth2_IP1, s.Eth2_IP2, s.Eth2_IP3, s.Eth2_IP4);
            octets(s.Eth2_SM1, s.Eth2_SM2, s.Eth2_SM3, s.Eth2_SM4);
            octets(s.Eth2_GAT1, s.Eth2_GAT2, s.Eth2_GAT3, s.Eth2_GAT4);
            s.Eth2_EN_GAT = flag();
        }
        s.Meter_Baud = number(0, 7);
        s.Meter_Par = number(0, 2);
        s.Meter_Req_Delay = decimal(0, 864000);
        s.Meter_NS_Error_Code = decimal(0, 255);
        s.Enable_Use_Fix_C_Field = flag();
        s.Use_Fix_C_Field_Value = number(0, 1);
        s.Meter_Extention_TimeOut = decimal(0, 5000);
        s.Reset_24H = flag();
        return s;
    }

    TVariabile variable()
    {
        static const int kVifes[] = {0, 1, 37, 38, 39, 50, 51, 69, 70, 100, 125, 126, 130, 131, 136, 140, 146, 147, 255};
        TVariabile v;
        v.Enable = chance(8);
        v.Description = text(40, false);
        v.Type_Of_Data = number(0, 27);
        v.Function_Field = number(0, 3);
        v.Dimension = number(0, 7);
        v.Unita = number(0, 10);
        v.Storage_Number = any32();
        v.Tariff = number(0, 0xFFFFF);
        v.VIFE = static_cast<std::uint8_t>(chance(3) ? kVifes[number(0, 18)] : number(0, 255));
        v.BCDtoINT = flag();
        v.Length = v.Dimension == 7 ? number(0, 191) : 0;
        v.VIF_ASCII = v.Type_Of_Data == 21 ? text(10, false) : "";
        v.Position = static_cast<std::uint8_t>(number(1, 100));
        v.BACnet_EngUnit = static_cast<std::uint16_t>(chance(3) ? number(0, 65535) : 95);
        v.BACnet_DataType = static_cast<std::uint8_t>(number(0, 5));
        v.Post_Operation = static_cast<std::uint8_t>(number(0, 18));
        return v;
    }

    TNodo node()
    {
        TNodo n;
        n.Enable = chance(10);
        n.Description = text(40, false);
        n.Node_ID_Primary = number(0, 255);
        n.Node_ID_Secondary = number(0, 99999999);
        n.Send_SNK = static_cast<std::uint8_t>(flag());
        n.Reset_App = static_cast<std::uint8_t>(flag());
        n.Node_State = static_cast<std::uint8_t>(flag());
        n.Ident_Num = static_cast<std::uint8_t>(flag());
        n.BCDtoINT_IN = static_cast<std::uint8_t>(flag());
        n.Swap_Ident = number(0, 1);
        n.Node_ID_Type = static_cast<std::uint8_t>(flag());
        n.Var_List_Type = static_cast<std::uint8_t>(flag());
        n.Cut_After = static_cast<std::uint8_t>(number(0, 249));
        n.NS_VarType = number(0, 1);
        for (int i = number(1, 8); i > 0; --i)
            n.Var_List.push_back(variable());
        return n;
    }

    WirelessAttributes wireless_meter()
    {
        WirelessAttributes w;
        w.mbus_type = number(2, 5);
        w.man_id = static_cast<std::uint16_t>(number(0, 0xFFFF));
        w.address = any32();
        w.version = static_cast<std::uint8_t>(number(0, 255));
        w.device_type = static_cast<std::uint8_t>(number(0, 255));
        w.key_enabled = static_cast<std::uint8_t>(flag());
        for (auto& b : w.key)
            b = static_cast<std::uint8_t>(number(0, 255));
        return w;
    }

    BdtRow row()
    {
        static const char* const kEnable[] = {"Y", "y", "N", "n"};
        static const char* const kOdd[] = {"300.1.1.1", "10.0.0", "peer", "1.2.3.4.5"};
        const auto dotted = [this] {
            return chance(6) ? decimal(0, 255) + "." + decimal(0, 255) + "." + decimal(0, 255) + "." + decimal(0, 255)
                             : std::string(kOdd[number(0, 3)]);
        };
        return {kEnable[number(0, 3)], dotted(), dotted(), chance(8) ? decimal(0, 65535) : "x", text(20, false)};
    }

    std::mt19937 random_;
};

} // namespace tessaril::compiler::testing_support
