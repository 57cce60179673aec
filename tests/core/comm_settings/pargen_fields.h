/*
 * Describes each ParGen.xml element for the tests: the CommSettings member it fills (a string,
 * bool or int member pointer), its default text and another valid text. Helpers turn a field into
 * its stored text and back by visiting the member variant, so tests can compare whole records as
 * maps from element name to text. all_changed_settings builds a record in which every listed field
 * differs from its default.
 */
#pragma once
// The elements of ParGen.xml as the tests see them: which record field each one
// holds, its default and a non-default value, independent of the writer's own table.

#include "core/comm_settings/comm_settings.h"

#include <map>
#include <ostream>
#include <string>
#include <variant>

namespace tessaril::test {

using S = CommSettings;

// The variant's alternative order (string, bool, int) is what the Kind enum in the file tests
// relies on.
struct PargenFieldCase {
    const char* name;
    std::variant<std::string S::*, bool S::*, int S::*> member;
    const char* default_text; // the value a missing element gives, as stored
    const char* other_text;   // a valid value different from the default, as stored
};

// BACnet_Type's other value is "2", so a record built from other_text has the Eth2 group stored.
// The description-limit boxes are left out because a single element stores both.
inline const PargenFieldCase kPargenFields[] = {
    {"BACnet_IP1", &S::BACnet_IP1, "192", "10"},
    {"BACnet_IP2", &S::BACnet_IP2, "168", "11"},
    {"BACnet_IP3", &S::BACnet_IP3, "0", "12"},
    {"BACnet_IP4", &S::BACnet_IP4, "5", "13"},
    {"BACnet_SM1", &S::BACnet_SM1, "255", "254"},
    {"BACnet_SM2", &S::BACnet_SM2, "255", "253"},
    {"BACnet_SM3", &S::BACnet_SM3, "255", "252"},
    {"BACnet_SM4", &S::BACnet_SM4, "0", "251"},
    {"BACnet_GAT1", &S::BACnet_GAT1, "192", "20"},
    {"BACnet_GAT2", &S::BACnet_GAT2, "168", "21"},
    {"BACnet_GAT3", &S::BACnet_GAT3, "0", "22"},
    {"BACnet_GAT4", &S::BACnet_GAT4, "1", "23"},
    {"BACnet_EN_GAT", &S::BACnet_EN_GAT, "0", "1"},
    {"BACnet_PORT", &S::BACnet_PORT, "47808", "47809"},
    {"BACnet_NAME_STA", &S::BACnet_NAME_STA, "devicename1", "Boiler room"},
    {"BACnet_DEV_IDE", &S::BACnet_DEV_IDE, "1", "4194303"},
    {"BACnet_EN_BBMD", &S::BACnet_EN_BBMD, "0", "1"},
    {"BACnet_EN_FDR", &S::BACnet_EN_FDR, "0", "1"},
    {"BACnet_Type", &S::BACnet_Type, "0", "2"},
    {"BACnet_Ser_Baudrate", &S::BACnet_Ser_Baudrate, "3", "8"},
    {"BACnet_Ser_Parity", &S::BACnet_Ser_Parity, "0", "2"},
    {"BACnet_Ser_ID", &S::BACnet_Ser_ID, "0", "127"},
    {"BACnet_Ser_NAME_STA", &S::BACnet_Ser_NAME_STA, "devicename1", "Plant MS/TP"},
    {"BACnet_Ser_Max_Master", &S::BACnet_Ser_Max_Master, "1", "126"},
    {"BACnet_Ser_Max_Info_Frames", &S::BACnet_Ser_Max_Info_Frames, "1", "100"},
    {"BACnet_Ser_DEV_IDE", &S::BACnet_Ser_DEV_IDE, "1", "4000"},
    {"BACnet_Ser_Network", &S::BACnet_Ser_Network, "1", "65534"},
    {"Eth2_IP1", &S::Eth2_IP1, "192", "172"},
    {"Eth2_IP2", &S::Eth2_IP2, "168", "16"},
    {"Eth2_IP3", &S::Eth2_IP3, "0", "3"},
    {"Eth2_IP4", &S::Eth2_IP4, "10", "4"},
    {"Eth2_SM1", &S::Eth2_SM1, "255", "250"},
    {"Eth2_SM2", &S::Eth2_SM2, "255", "249"},
    {"Eth2_SM3", &S::Eth2_SM3, "255", "248"},
    {"Eth2_SM4", &S::Eth2_SM4, "0", "247"},
    {"Eth2_GAT1", &S::Eth2_GAT1, "192", "172"},
    {"Eth2_GAT2", &S::Eth2_GAT2, "168", "16"},
    {"Eth2_GAT3", &S::Eth2_GAT3, "0", "3"},
    {"Eth2_GAT4", &S::Eth2_GAT4, "1", "254"},
    {"Eth2_EN_GAT", &S::Eth2_EN_GAT, "0", "1"},
    {"Meter_Baud", &S::Meter_Baud, "0", "7"},
    {"Meter_Par", &S::Meter_Par, "2", "1"},
    {"Meter_Req_Delay", &S::Meter_Req_Delay, "100", "864000"},
    {"Meter_NS_Error_Code", &S::Meter_NS_Error_Code, "0", "255"},
    {"Enable_Use_Fix_C_Field", &S::Enable_Use_Fix_C_Field, "0", "1"},
    {"Use_Fix_C_Field_Value", &S::Use_Fix_C_Field_Value, "0", "1"},
    {"Meter_Extention_TimeOut", &S::Meter_Extention_TimeOut, "0", "5000"},
    {"Reset_24H", &S::Reset_24H, "0", "1"},
};

// Names each parameterised test after its element.
inline void PrintTo(const PargenFieldCase& field, std::ostream* out)
{
    *out << field.name;
}

// The field's value written as the file stores it.
inline std::string stored_text(const CommSettings& settings, const PargenFieldCase& field)
{
    // Bools become "1" or "0" and ints become decimal text, matching how the file stores them.
    struct Visitor {
        const CommSettings& s;
        std::string operator()(std::string S::*m) const { return s.*m; }
        std::string operator()(bool S::*m) const { return s.*m ? "1" : "0"; }
        std::string operator()(int S::*m) const { return std::to_string(s.*m); }
    };
    return std::visit(Visitor{settings}, field.member);
}

// Sets the field from its stored text.
inline void set_stored_text(CommSettings& settings, const PargenFieldCase& field,
                            const std::string& text)
{
    // A bool is true only for exactly "1"; std::stoi throws on text with no leading number, so
    // only table texts should be passed here.
    struct Visitor {
        CommSettings& s;
        const std::string& t;
        void operator()(std::string S::*m) const { s.*m = t; }
        void operator()(bool S::*m) const { s.*m = t == "1"; }
        void operator()(int S::*m) const { s.*m = std::stoi(t); }
    };
    std::visit(Visitor{settings, text}, field.member);
}

// Every field as stored, by element name (the description-limit boxes apart).
inline std::map<std::string, std::string> stored_fields(const CommSettings& settings)
{
    // std::map orders entries by name, so the comparison ignores table order and a mismatch shows
    // the element.
    std::map<std::string, std::string> fields;
    for (const auto& field : kPargenFields)
        fields[field.name] = stored_text(settings, field);
    return fields;
}

// A record of type 2 in which every field differs from its default.
inline CommSettings all_changed_settings()
{
    // Starts from defaults and applies each other_text; because BACnet_Type's is "2", the record
    // ends up as type 2.
    CommSettings settings;
    for (const auto& field : kPargenFields)
        set_stored_text(settings, field, field.other_text);
    // The boxes are outside the table, so they are set here by hand.
    settings.BACnet_IP_Desc_Limit = true;
    settings.BACnet_MSTP_Desc_Limit = true;
    return settings;
}

} // namespace tessaril::test
