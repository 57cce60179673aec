#pragma once
// The meter model the images are compiled from: the wired and wireless meters
// with their included variables, each variable's object group, and the data
// offsets of every value in the converter's run-time data area.

#include "core/bank_image/object_group.h"
#include "core/compiler/configuration_input.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessaril::compiler {

struct TMBus_Variabile {
    std::uint8_t Type_Of_Data = 0;
    std::uint8_t Function_Field = 0; // M-Bus order: list positions 1 and 2 exchanged
    std::uint8_t Dimension = 0;
    std::uint8_t Unita = 0;
    std::uint32_t Storage_Num = 0;
    std::uint32_t Tarif = 0;
    std::uint8_t VIFE = 0;
    std::uint8_t BCDtoINT = 0;
    std::uint8_t Length = 0;
    std::string VIF_ASCII; // 8-bit characters, empty unless Type_Of_Data is 21
    std::uint8_t Position = 1;
    std::uint16_t BACnet_EngUnit = 95;
    std::uint16_t BACnet_DataType = 0;
    std::uint8_t Post_Ope = 0;
    std::string Desc; // UTF-8
    std::string Name; // Desc in 8-bit characters, as the name pool holds it

    ObjectGroup group = ObjectGroup::None;
    std::uint32_t data_size = 0;
    std::uint32_t data_offset = 0;

    std::uint8_t Len_VIF_ASCII() const { return static_cast<std::uint8_t>(VIF_ASCII.size()); }
};

// Data offsets of a meter's own values.
struct TMBus_Add_Nodo {
    std::uint32_t Add_NS = 0;
    std::uint32_t Add_IN = 0;
};

struct TMBus_Nodo {
    std::uint32_t ID = 0;
    std::uint8_t SND_NKE = 0;
    std::uint8_t Reset_App = 0;
    std::uint8_t Node_State = 0; // 129 for a node state published as an analog input
    std::uint8_t Ident_Num = 0;
    std::uint8_t BCDtoINT_IN = 0;
    std::uint8_t Swap_IN = 0;
    std::uint8_t ID_Type = 0;
    std::uint8_t Var_Type = 0;
    std::uint8_t Cut_After = 0;
    std::vector<TMBus_Variabile> Vars;
    std::string Desc; // UTF-8
    std::string Name; // Desc in 8-bit characters, as the name pool holds it
    TMBus_Add_Nodo Offsets;

    ObjectGroup node_state_group = ObjectGroup::None; // group of the "NS_" object, if any
    ObjectGroup ident_group = ObjectGroup::None;      // group of the "IN_" object, if any
};

// One entry of the wireless meter table.
struct WirelessMeterEntry {
    std::uint16_t ManID = 0;
    std::uint32_t Address = 0;
    std::uint8_t Version = 0;
    std::uint8_t DeviceType = 0;
    std::array<std::uint8_t, 16> Key{};
    std::uint8_t KeyEnabled = 0;
};

struct MeterModel {
    std::vector<TMBus_Nodo> wired;
    std::vector<TMBus_Nodo> wireless;
    std::vector<WirelessMeterEntry> wireless_table; // one per wireless meter
};

// The `Node_State` stored for a node state published as an analog input.
inline constexpr std::uint8_t kNodeStateAnalogInput = 129;

// The meter model of `nodes` for images of `generation`: the newer images split
// wired from wireless meters, the older ones load every node as a wired meter.
// Groups and data offsets are assigned.
MeterModel load_meter_model(const std::vector<InputNode>& nodes, ImageGeneration generation);

// The network node that a wired meter's records come from, as far as the records
// hold it: every node and variable field they store, with a node state of 129
// back to a node state published as an analog input and the function field back
// to its list position. Descriptions, engineering units, BACnet data types and the
// address the meter is not polled by are not in the records and keep the values
// a missing attribute gives.
TNodo network_node_of(const TMBus_Nodo& meter);

} // namespace tessaril::compiler
