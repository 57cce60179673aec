#pragma once
// The records of the M-Bus network description: one TNodo per meter, holding
// the TVariabile values read from that meter. Fields keep the product's names
// and declaration order; the index fields point into the value lists.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tessaril {

// What an element of M_Bus.xml holds beyond the fields of its record, kept as
// read so that the editor writes it back unchanged: the attributes in file order
// (a wireless meter's, and any the program does not know) and, for a variable,
// its child nodes as XML text.
struct KeptXml {
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string children;

    friend bool operator==(const KeptXml&, const KeptXml&) = default;
};

// One value read from a meter's response and its BACnet presentation.
struct TVariabile {
    bool Enable = true;
    std::string Description;
    std::int32_t Type_Of_Data = 0;   // type-of-data list index, 0 to 25
    std::int32_t Function_Field = 0; // function list index, 0 to 3 (not the M-Bus code)
    std::int32_t Dimension = 0;      // dimension list index, 0 to 7
    std::int32_t Unita = 0;          // M-Bus unit number, 0 to 10
    std::uint32_t Storage_Number = 0;
    std::int32_t Tariff = 0;         // 0 to 0xFFFFF
    std::uint8_t VIFE = 0;           // VIFE list index; other byte values pass through
    bool BCDtoINT = false;
    std::int32_t Length = 0;         // byte length when Dimension is "Variable Length"
    std::string VIF_ASCII;           // unit text when Type_Of_Data is "VIF is in ASCII"
    std::uint8_t Position = 1;       // record ordinal in the response, 1 to 100 ("By Position")
    std::uint16_t BACnet_EngUnit = 95;
    std::uint8_t BACnet_DataType = 0; // BACnet data-type list index ("By Position")
    std::uint8_t Post_Operation = 0;  // post-operation list index
    KeptXml Kept;                     // the element's other attributes and its children

    friend bool operator==(const TVariabile&, const TVariabile&) = default;
};

// One meter: how it is addressed and polled, and its variables in order.
// Copying a node copies its variables (the editor's node copy).
struct TNodo {
    bool Enable = true;
    std::string Description;
    std::int32_t Node_ID_Primary = 1;   // 0 to 255
    std::int32_t Node_ID_Secondary = 1; // 0 to 99999999
    std::uint8_t Send_SNK = 0;
    std::uint8_t Reset_App = 0;
    std::vector<TVariabile> Var_List;
    std::uint8_t Node_State = 0;
    std::uint8_t Ident_Num = 0;
    std::uint8_t BCDtoINT_IN = 0;
    std::int32_t Swap_Ident = 0;   // 0 "None", 1 "Type 1"
    std::uint8_t Node_ID_Type = 0; // 0 primary, 1 secondary
    std::uint8_t Var_List_Type = 0; // 0 "By Type", 1 "By Position"
    std::uint8_t Cut_After = 0;    // frames read, minus one
    std::int32_t NS_VarType = 0;   // 0 "Positive Integer", 1 "Analog Input"
    std::int32_t IN_VarType = 0;
    KeptXml Kept;                  // the element's other attributes (a wireless meter's among them)

    friend bool operator==(const TNodo&, const TNodo&) = default;
};

inline constexpr std::uint8_t kSecondaryAddressing = 1;
inline constexpr std::uint8_t kByType = 0;
inline constexpr std::uint8_t kByPosition = 1;

// The address the node is polled with: secondary for secondary addressing, else primary.
inline std::int32_t address_in_use(const TNodo& node)
{
    return node.Node_ID_Type == kSecondaryAddressing ? node.Node_ID_Secondary : node.Node_ID_Primary;
}

} // namespace tessaril
