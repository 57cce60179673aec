#pragma once
// Names and small reading helpers shared by the writer and the readers of the
// network file M_Bus.xml.

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaril::network_xml {

inline constexpr char kRoot[] = "M-Bus_Network";
inline constexpr char kNode[] = "Nodo";
inline constexpr char kVariable[] = "Variabile";

// Node attributes, in the order the editor writes them.
inline constexpr char kEnableNode[] = "Enable_Node";
inline constexpr char kIdPrimary[] = "ID_Primary";
inline constexpr char kIdSecondary[] = "ID_Secondary";
inline constexpr char kNodeDescription[] = "Descrizione";
inline constexpr char kSendSndNke[] = "Send_SND_NKE";
inline constexpr char kResetApp[] = "Reset_App";
inline constexpr char kNodeState[] = "Node_State";
inline constexpr char kIdentNum[] = "Ident_Num";
inline constexpr char kBcdToIntIn[] = "BCDtoINT_IN";
inline constexpr char kSwapIn[] = "Swap_IN";
inline constexpr char kNodeIdType[] = "Node_ID_Type";
inline constexpr char kVarListType[] = "Var_List_Type";
inline constexpr char kCutAfter[] = "Cut_After";
inline constexpr char kNsVarType[] = "NS_VarType";
inline constexpr char kInVarType[] = "IN_VarType";
// The single address attribute of the older form of the file.
inline constexpr char kOldId[] = "ID";

// Node attributes of wireless meters, read only by the compiler.
inline constexpr char kMBusType[] = "MBus_Type";
inline constexpr char kWManId[] = "wMBus_ManID";
inline constexpr char kWAddress[] = "wMBus_Add";
inline constexpr char kWVersion[] = "wMBus_Ver";
inline constexpr char kWDeviceType[] = "wMBus_DevType";
inline constexpr char kWKeyEnabled[] = "wMBus_En_Key";
inline constexpr char kWKeyPrefix[] = "wMBus_Key_"; // then 1 to 16

// Variable attributes, in the order the editor writes them.
inline constexpr char kEnable[] = "Enable";
inline constexpr char kVariableDescription[] = "Desc";
inline constexpr char kType[] = "Type";
inline constexpr char kFunField[] = "Fun_Field";
inline constexpr char kDim[] = "Dim";
inline constexpr char kUnit[] = "Unit";
inline constexpr char kStoNumber[] = "StoNumber";
inline constexpr char kTariff[] = "Tariff";
inline constexpr char kVife[] = "VIFE";
inline constexpr char kBcdToInt[] = "BCDtoINT";
inline constexpr char kVifAscii[] = "VIF_ASCII";
inline constexpr char kLength[] = "Length";
inline constexpr char kPosition[] = "Position";
inline constexpr char kEngUnits[] = "BACnet_EngUnits";
inline constexpr char kDataType[] = "BACnet_DataType";
inline constexpr char kPostOperation[] = "Post_Operation";

// The attributes of a node and of a variable that the editor writes, in the order
// it writes them; the editor keeps every other attribute as it reads it.
inline constexpr std::array<std::string_view, 15> kNodeAttributes = {
    kEnableNode, kIdPrimary, kIdSecondary, kNodeDescription, kSendSndNke, kResetApp, kNodeState, kIdentNum,
    kBcdToIntIn, kSwapIn, kNodeIdType, kVarListType, kCutAfter, kNsVarType, kInVarType};
inline constexpr std::array<std::string_view, 16> kVariableAttributes = {
    kEnable, kVariableDescription, kType, kFunField, kDim, kUnit, kStoNumber, kTariff,
    kVife, kBcdToInt, kVifAscii, kLength, kPosition, kEngUnits, kDataType, kPostOperation};

// Loads the document text into `doc`; the error says why it is not well-formed.
[[nodiscard]] std::optional<std::string> load_network_text(
    pugi::xml_document& doc, std::string_view text);

// The attribute's text; empty when it is missing.
inline std::string_view text_of(pugi::xml_node element, const char* name)
{
    return element.attribute(name).value();
}

// The attribute as a signed 32-bit integer, or `fallback` when missing or not an integer.
std::int32_t int_or(pugi::xml_node element, const char* name, std::int32_t fallback);

// Appends attribute `name` holding `value` in decimal.
inline void add(pugi::xml_node element, const char* name, std::int64_t value)
{
    element.append_attribute(name).set_value(std::to_string(value).c_str());
}

// Appends attribute `name` holding `text`.
inline void add(pugi::xml_node element, const char* name, const std::string& text)
{
    element.append_attribute(name).set_value(text.c_str());
}

// The attribute read as a 64-bit integer and kept in 32 bits, or `fallback`.
std::uint32_t low32_or(pugi::xml_node element, const char* name, std::uint32_t fallback);

// Looks an element's attributes up by name, each search starting after the
// attribute found last: attributes read in the order they are written cost one
// comparison each.
class AttributeCursor {
public:
    explicit AttributeCursor(pugi::xml_node element) : element_(element), hint_(element.first_attribute()) {}

    [[nodiscard]] pugi::xml_attribute find(const char* name) { return element_.attribute(name, hint_); }

private:
    pugi::xml_node element_;
    pugi::xml_attribute hint_;
};

// The same three readings through a cursor.
inline std::string_view text_of(AttributeCursor& at, const char* name)
{
    return at.find(name).value();
}
std::int32_t int_or(AttributeCursor& at, const char* name, std::int32_t fallback);
std::uint32_t low32_or(AttributeCursor& at, const char* name, std::uint32_t fallback);

// A value stored in a narrower field keeps its low bits.
template <class Field>
Field low_bits(std::int64_t value)
{
    return static_cast<Field>(value);
}

} // namespace tessaril::network_xml
