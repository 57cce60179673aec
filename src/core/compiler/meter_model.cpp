/*
 * Turns the configuration's input nodes into the meter model that the images are compiled from.
 * Each node becomes a TMBus_Nodo with one TMBus_Variabile per listed variable, with its names
 * converted to 8-bit text and each variable given an object group and a data size.
 * load_meter_model sorts the nodes into wired and wireless lists, adding a wireless table entry
 * beside each wireless meter. Only once both lists are complete does it assign data offsets,
 * because those depend on the final order of both lists. network_node_of goes the other way and
 * rebuilds a TNodo from the fields a wired meter's records hold.
 */
#include "core/compiler/meter_model.h"

#include "core/common/text_codec.h"
#include "core/mbus_network/object_kind.h"
#include "core/mbus_network/value_lists.h"

#include <algorithm>

namespace tessaril::compiler {
namespace {

// VIF_ASCII is cut to 255 bytes so that Len_VIF_ASCII, which casts the size to uint8_t, reports
// the true length.
constexpr std::size_t kVifAsciiLimit = 255; // the length field is one byte

// 8-bit text of a UTF-8 text; most names are plain ASCII, which needs no conversion.
std::string eight_bit(const std::string& text)
{
    // Only a byte with the high bit set can start non-ASCII UTF-8, so "Flow" is returned unchanged
    // and only other text goes through utf8_to_low_bytes.
    const bool ascii = std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? text : utf8_to_low_bytes(text);
}

// Keeps the low 8 bits by a plain cast, so 260 becomes 4.
std::uint8_t byte(std::int64_t value)
{
    return static_cast<std::uint8_t>(value);
}

TMBus_Variabile make_variable(const TVariabile& in, const TNodo& node, ImageGeneration generation)
{
    TMBus_Variabile v;
    v.Type_Of_Data = byte(in.Type_Of_Data);
    // function_field_code exchanges list positions 1 and 2 into M-Bus order, and network_node_of
    // applies the same call to restore the list position.
    v.Function_Field = byte(function_field_code(in.Function_Field));
    v.Dimension = byte(in.Dimension);
    v.Unita = byte(in.Unita);
    v.Storage_Num = in.Storage_Number;
    v.Tarif = static_cast<std::uint32_t>(in.Tariff);
    v.VIFE = in.VIFE;
    v.BCDtoINT = in.BCDtoINT ? 1 : 0;
    v.Length = byte(in.Length); // the reader keeps it only for "Variable Length"
    v.VIF_ASCII = eight_bit(in.VIF_ASCII).substr(0, kVifAsciiLimit);
    v.Position = in.Position;
    v.BACnet_EngUnit = in.BACnet_EngUnit;
    v.BACnet_DataType = in.BACnet_DataType;
    v.Post_Ope = in.Post_Operation;
    v.Desc = in.Description;
    v.Name = eight_bit(in.Description);
    // The group must be set before data_size is computed, since the size comes from it: 4 for
    // analog input and positive integer, 8 for date-time, Length for a character string, and 0 for
    // no group.
    v.group = classify_variable(in, node, generation);
    v.data_size = data_size(v.group, v.Length);
    return v;
}

// The fields wired and wireless meters read alike.
TMBus_Nodo make_meter(const TNodo& in, ImageGeneration generation)
{
    TMBus_Nodo m;
    // A node state of 1 published as an analog input (NS_VarType 1) is stored as 129; any other
    // Node_State passes through unchanged and NS_VarType is dropped.
    m.Node_State = in.Node_State == 1 && in.NS_VarType == 1 ? kNodeStateAnalogInput : in.Node_State;
    m.Ident_Num = in.Ident_Num;
    m.BCDtoINT_IN = in.BCDtoINT_IN;
    m.Swap_IN = byte(in.Swap_Ident);
    m.Var_Type = in.Var_List_Type;
    m.Desc = in.Description;
    m.Name = eight_bit(in.Description);
    // These groups decide whether the object table walk emits "NS_" and "IN_" objects for this
    // meter, and in which group.
    m.node_state_group = group_of(node_state_object_kind(in));
    m.ident_group = group_of(ident_number_object_kind(in));
    for (const auto& var : in.Var_List)
        m.Vars.push_back(make_variable(var, in, generation));
    return m;
}

TMBus_Nodo make_wired_meter(const TNodo& in, ImageGeneration generation)
{
    auto m = make_meter(in, generation);
    m.ID = static_cast<std::uint32_t>(address_in_use(in));
    m.SND_NKE = in.Send_SNK;
    m.Reset_App = in.Reset_App;
    m.ID_Type = in.Node_ID_Type;
    // With an input of 0 the stored value is 1; network_node_of subtracts the one again.
    m.Cut_After = byte(in.Cut_After + 1); // frames read, not frames minus one
    return m;
}

TMBus_Nodo make_wireless_meter(const InputNode& in)
{
    // Wireless meters are only built for the newer images, so the generation is fixed. The ID is
    // the wireless address, not address_in_use.
    auto m = make_meter(in.node, ImageGeneration::Newer);
    m.ID = in.wireless.address;
    return m;
}

WirelessMeterEntry make_wireless_entry(const WirelessAttributes& w)
{
    // The key is copied only when key_enabled is 1; otherwise the entry holds 16 zero bytes.
    return {w.man_id, w.address, w.version, w.device_type,
            w.key_enabled == 1 ? w.key : std::array<std::uint8_t, 16>{}, w.key_enabled};
}

// Gives every value a data offset: each wired meter, then each wireless meter,
// takes its node state, its identification number and its variables in turn.
void assign_data_offsets(MeterModel& model)
{
    // Offsets run on across all meters. Take a wired meter with Node_State 1, Ident_Num 0 and
    // variables of sizes 4 and 8: Add_NS=0, Add_IN=4, the variables sit at 4 and 8, and next ends
    // at 16. Add_IN is set even when nothing is reserved for it.
    std::uint32_t next = 0;
    const auto assign = [&next](TMBus_Nodo& m) {
        m.Offsets.Add_NS = next;
        if (m.Node_State != 0)
            next += 4;
        m.Offsets.Add_IN = next;
        if (m.Ident_Num != 0)
            next += 4;
        for (auto& v : m.Vars) {
            v.data_offset = next;
            next += v.data_size;
        }
    };
    std::ranges::for_each(model.wired, assign);
    // Wireless meters take offsets after the last wired value.
    std::ranges::for_each(model.wireless, assign);
}

} // namespace

MeterModel load_meter_model(const std::vector<InputNode>& nodes, ImageGeneration generation)
{
    MeterModel model;
    for (const auto& node : nodes) {
        // Legacy images load every node as wired whatever its wireless attributes, so wireless and
        // wireless_table stay empty.
        if (generation == ImageGeneration::Legacy || !node.wireless.wireless()) {
            model.wired.push_back(make_wired_meter(node.node, generation));
        } else {
            model.wireless.push_back(make_wireless_meter(node));
            model.wireless_table.push_back(make_wireless_entry(node.wireless));
        }
    }
    assign_data_offsets(model);
    return model;
}

TNodo network_node_of(const TMBus_Nodo& meter)
{
    TNodo node;
    node.Node_ID_Type = meter.ID_Type;
    const auto id = static_cast<std::int32_t>(meter.ID);
    // Under secondary addressing the ID goes to Node_ID_Secondary with the primary set to 0;
    // otherwise the reverse.
    node.Node_ID_Primary = meter.ID_Type == kSecondaryAddressing ? 0 : id;
    node.Node_ID_Secondary = meter.ID_Type == kSecondaryAddressing ? id : 0;
    node.Send_SNK = meter.SND_NKE;
    node.Reset_App = meter.Reset_App;
    // A stored 129 becomes node state 1 with NS_VarType 1; any other value gets NS_VarType 0.
    node.Node_State = meter.Node_State == kNodeStateAnalogInput ? 1 : meter.Node_State;
    node.NS_VarType = meter.Node_State == kNodeStateAnalogInput ? 1 : 0;
    node.Ident_Num = meter.Ident_Num;
    node.BCDtoINT_IN = meter.BCDtoINT_IN;
    node.Swap_Ident = meter.Swap_IN;
    node.Var_List_Type = meter.Var_Type;
    node.Cut_After = static_cast<std::uint8_t>(meter.Cut_After - 1); // stored as frames read
    for (const auto& v : meter.Vars) {
        TVariabile variable;
        variable.Type_Of_Data = v.Type_Of_Data;
        variable.Function_Field = function_field_code(v.Function_Field); // the exchange undoes itself
        variable.Dimension = v.Dimension;
        variable.Unita = v.Unita;
        variable.Storage_Number = v.Storage_Num;
        variable.Tariff = static_cast<std::int32_t>(v.Tarif);
        variable.VIFE = v.VIFE;
        variable.BCDtoINT = v.BCDtoINT != 0;
        variable.Length = v.Length;
        // BACnet units, data types and descriptions are not set here and keep TVariabile's
        // defaults.
        variable.VIF_ASCII = low_bytes_to_utf8(v.VIF_ASCII);
        variable.Position = v.Position;
        variable.Post_Operation = v.Post_Ope;
        node.Var_List.push_back(std::move(variable));
    }
    return node;
}

} // namespace tessaril::compiler
