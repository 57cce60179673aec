#include "core/compiler/meter_model.h"

#include "core/common/text_codec.h"

#include <algorithm>

namespace tessaril::compiler {
namespace {

constexpr std::size_t kVifAsciiLimit = 255; // the length field is one byte
constexpr std::int32_t kDataTypeVariableLength = 7;

std::uint8_t byte(std::int32_t value)
{
    return static_cast<std::uint8_t>(value);
}

// The list order of the function (1 minimum, 2 maximum) turned into the M-Bus
// function-field order (1 maximum, 2 minimum).
std::int32_t mbus_function_field(std::int32_t position)
{
    return position == 1 ? 2 : position == 2 ? 1 : position;
}

TMBus_Variabile make_variable(const InputVariable& in, std::uint8_t var_type,
                              ImageGeneration generation)
{
    TMBus_Variabile v;
    v.Type_Of_Data = byte(in.type_of_data);
    v.Function_Field = byte(mbus_function_field(in.function_field));
    v.Dimension = byte(in.dimension);
    v.Unita = byte(in.unita);
    v.Storage_Num = in.storage_number;
    v.Tarif = static_cast<std::uint32_t>(in.tariff);
    v.VIFE = in.vife;
    v.BCDtoINT = byte(in.bcd_to_int);
    v.Length = in.dimension == kDataTypeVariableLength ? byte(in.length) : 0;
    v.VIF_ASCII = utf8_to_low_bytes(in.vif_ascii).substr(0, kVifAsciiLimit);
    v.Position = byte(in.position);
    v.BACnet_EngUnit = static_cast<std::uint16_t>(in.bacnet_eng_unit);
    v.BACnet_DataType = static_cast<std::uint16_t>(in.bacnet_data_type);
    v.Post_Ope = byte(in.post_operation);
    v.Desc = in.description;
    v.group = classify_variable(
        {var_type, v.Dimension, v.BACnet_DataType, v.Type_Of_Data, v.VIFE}, generation);
    v.data_size = data_size(v.group, v.Length);
    return v;
}

// The fields wired and wireless meters read alike.
TMBus_Nodo make_meter(const InputNode& in, ImageGeneration generation)
{
    TMBus_Nodo m;
    m.Node_State = in.node_state == 1 && in.ns_var_type == 1 ? kNodeStateAnalogInput
                                                             : byte(in.node_state);
    m.Ident_Num = byte(in.ident_num);
    m.BCDtoINT_IN = byte(in.bcd_to_int_in);
    m.Swap_IN = byte(in.swap_in);
    m.Var_Type = byte(in.var_list_type);
    m.Desc = in.description;
    for (const auto& var : in.variables)
        m.Vars.push_back(make_variable(var, m.Var_Type, generation));
    return m;
}

TMBus_Nodo make_wired_meter(const InputNode& in, ImageGeneration generation)
{
    auto m = make_meter(in, generation);
    m.ID = static_cast<std::uint32_t>(in.id_type == 0 ? in.id_primary : in.id_secondary);
    m.SND_NKE = byte(in.send_snd_nke);
    m.Reset_App = byte(in.reset_app);
    m.ID_Type = byte(in.id_type);
    m.Cut_After = byte(in.cut_after_frames);
    return m;
}

TMBus_Nodo make_wireless_meter(const InputNode& in)
{
    auto m = make_meter(in, ImageGeneration::Newer);
    m.ID = in.wireless.address;
    return m;
}

WirelessMeterEntry make_wireless_entry(const WirelessAttributes& w)
{
    return {w.man_id, w.address, w.version, w.device_type,
            w.key_enabled == 1 ? w.key : std::array<std::uint8_t, 16>{}, w.key_enabled};
}

// Gives every value a data offset: each wired meter, then each wireless meter,
// takes its node state, its identification number and its variables in turn.
void assign_data_offsets(MeterModel& model)
{
    std::uint32_t next = 0;
    const auto assign = [&next](TMBus_Nodo& m) {
        m.Offsets.Add_NS = next;
        if (m.Node_State != 0)
            next += 4;
        m.Offsets.Add_IN = next;
        if (m.Ident_Num != 0)
            next += 4;
        m.Offsets.Add_Start_Var = next;
        for (auto& v : m.Vars) {
            v.data_offset = next;
            next += v.data_size;
        }
    };
    std::ranges::for_each(model.wired, assign);
    std::ranges::for_each(model.wireless, assign);
    model.data_end = next;
}

} // namespace

MeterModel load_meter_model(const std::vector<InputNode>& nodes, ImageGeneration generation)
{
    MeterModel model;
    for (const auto& node : nodes) {
        if (generation == ImageGeneration::Legacy || node.wireless.mbus_type == 1) {
            model.wired.push_back(make_wired_meter(node, generation));
        } else {
            model.wireless.push_back(make_wireless_meter(node));
            model.wireless_table.push_back(make_wireless_entry(node.wireless));
        }
    }
    assign_data_offsets(model);
    return model;
}

} // namespace tessaril::compiler
