#include "core/scan/save_conf_xml.h"

#include "core/common/integer_text.h"
#include "core/common/safe_file.h"
#include "core/common/text_codec.h"
#include "core/common/xml_file.h"
#include "core/mbus_network/default_eng_unit.h"
#include "core/mbus_network/network_xml.h"
#include "core/mbus_network/node_reader.h"
#include "core/mbus_network/wireless_attributes.h"
#include "core/scan/scan_tree_text.h"
#include "core/scan/unique_names.h"

#include <pugixml.hpp>

#include <algorithm>
#include <optional>
#include <vector>

namespace tessaril {
namespace {

constexpr std::uint8_t kNoDim = 255;

struct DimRow {
    std::uint8_t dimension; // data field code
    std::uint8_t Dim;
    std::int32_t registers;
};

// Data field code to network dimension and register width. Variable-length data
// (code 13) has Dim 7 and counts its bytes.
constexpr DimRow kDims[] = {
    {1, 0, 1}, {9, 0, 1},
    {2, 1, 1}, {10, 1, 1},
    {3, 4, 2}, {11, 4, 2},
    {4, 2, 2}, {12, 2, 2},
    {5, 6, 2},
    {6, 5, 3}, {14, 5, 3},
    {7, 3, 4},
    {kVariableLength, 7, 0},
    {0, kNoDim, 0},
};

const DimRow* dim_row(std::uint8_t dimension)
{
    for (const auto& row : kDims)
        if (row.dimension == dimension)
            return &row;
    return nullptr;
}

// (n + 1) / 2 rounded to the nearest integer, halves to the even one.
std::int32_t half_rounded_even(std::int32_t n)
{
    const std::int32_t x = n + 1;
    const std::int32_t q = x / 2;
    return (x % 2 != 0 && q % 2 != 0) ? q + 1 : q;
}

const char* flag(bool on) { return on ? "1" : "0"; }

// The network file's function position: 1 and 2 exchanged against the M-Bus code.
int fun_field(std::uint16_t function)
{
    return function == 1 ? 2 : function == 2 ? 1 : function;
}

void add(pugi::xml_node node, const char* name, const std::string& value)
{
    node.append_attribute(name).set_value(value.c_str());
}

void add(pugi::xml_node node, const char* name, long long value)
{
    add(node, name, std::to_string(value));
}

pugi::xml_node add_node(pugi::xml_node root, const TSlave_MBus& slave, const TSaveConfXML& o)
{
    auto node = root.append_child("Nodo");
    const bool enabled = slave.Node.value_or(true);
    add(node, "Node_Enable", flag(enabled));
    add(node, "ID_Primary", slave.Primary_Addresss);
    add(node, "ID_Secondary", slave.Secondary_Addresss);
    add(node, "Node_ID_Type", o.Node_ID_Type);
    add(node, "Descrizione", slave.descManufacture);
    add(node, "Send_SND_NKE", flag(o.SND_NKE == 1));
    add(node, "Reset_App", flag(o.Reset_App == 1));
    // Every reader takes the attribute as the frames to read minus one.
    add(node, "Cut_After", std::max(o.Cut_After - 1, 0));
    // Node_Enable is this writer's own name, which no reader takes; the readers take
    // Enable_Node, so an unchecked meter is said to be off there as well.
    add(node, network_xml::kEnableNode, flag(enabled));
    return node;
}

// The plain-text unit as the bytes the meter sent, each byte the character that
// the compiler turns back into it (a zero byte becomes U+0100), so that the device
// compares the meter's own text and nothing of it is lost in the file.
std::string meter_unit_text(const std::string& decoded)
{
    return low_bytes_to_utf8(utf8_to_cp1252(decoded));
}

void add_variable(pugi::xml_node node, const TVariable_MBus& v, std::size_t position,
                  std::int64_t register_number, bool check_bcd)
{
    const bool plain_text = v.type_data == 21;
    auto var = node.append_child("Variabile");
    add(var, "Enable", flag(v.Node.value_or(true)));
    add(var, "Position", static_cast<long long>(position));
    add(var, "Desc", Variable_Desc(v));
    add(var, "Type", v.type_data);
    add(var, "VIF_ASCII", plain_text ? meter_unit_text(v.VIF_ASCII) : std::string());
    add(var, "Fun_Field", fun_field(v.function_fild));
    add(var, "Length", v.dimension == kVariableLength ? v.nbyte : 0);
    add(var, "ModReg", register_number);
    add(var, "Dim", Dim_Of(v.dimension));
    add(var, "Unit", v.device);
    add(var, "StoNumber", v.storage_number);
    add(var, "Tariff", v.tarif);
    add(var, "VIFE", v.Type_Data_Vife);
    add(var, "ModScale", "0");
    add(var, "BCDtoINT", flag(v.Is_BCD && check_bcd));
    add(var, "SWAP", "0");
    add(var, network_xml::kEngUnits, Found_BACnet_EngUnits(v.type_data, v.Type_Data_Vife));
}

// The address the converter polls a wired meter with: two nodes with one such
// address make it read the same meter twice.
struct PolledAddress {
    bool secondary = false; // the identification number, else the primary address
    std::int32_t number = 0;
    friend bool operator==(const PolledAddress&, const PolledAddress&) = default;
};

PolledAddress polled_address(const TNodo& node)
{
    return {node.Node_ID_Type == kSecondaryAddressing, address_in_use(node)};
}

// A node element with its variables, as the compiler reads them.
TNodo read_as_compiled(pugi::xml_node element)
{
    TNodo node = read_node_element(element, NetworkRules::Compiler);
    for (const auto variable : element.children(network_xml::kVariable))
        if (auto read = read_variable_element(variable, NetworkRules::Compiler))
            node.Var_List.push_back(std::move(*read));
    return node;
}

// The network of the file being written: its nodes as the compiler reads them,
// the addresses its wired meters are polled with, and the added nodes' elements.
struct Network {
    std::vector<TNodo> nodes;
    std::size_t added_from = 0;
    std::vector<PolledAddress> polled;         // by the wired nodes of the file
    std::vector<PolledAddress> polled_added;   // by the nodes this save adds
    std::vector<pugi::xml_node> added;         // the added nodes' elements
    std::vector<std::string> tags;             // the added meters' addresses, for their names

    explicit Network(pugi::xml_node root)
    {
        for (const auto element : root.children(network_xml::kNode)) {
            nodes.push_back(read_as_compiled(element));
            if (!read_wireless_attributes(element).wireless())
                polled.push_back(polled_address(nodes.back()));
        }
        added_from = nodes.size();
    }

    // Whether the meter is in the network already: a wired node of the file polls
    // one of its addresses, or an added node the address `as_added`.
    bool holds(const TSlave_MBus& slave, const std::optional<PolledAddress>& as_added) const
    {
        const auto known = [this](const PolledAddress& a) { return std::ranges::find(polled, a) != polled.end(); };
        const auto secondary = parse_int32(slave.Secondary_Addresss);
        return known({false, slave.Primary_Addresss}) || (secondary && known({true, *secondary}))
               || (as_added && std::ranges::find(polled_added, *as_added) != polled_added.end());
    }

    void add(pugi::xml_node element, const std::optional<PolledAddress>& address, std::string tag)
    {
        nodes.push_back(read_as_compiled(element));
        if (address)
            polled_added.push_back(*address);
        added.push_back(element);
        tags.push_back(std::move(tag));
    }
};

// The address the node of `slave` is polled with when saved with `options`;
// nothing for an identification number that is no number (its node cannot be
// told from another by it).
std::optional<PolledAddress> address_as_saved(const TSlave_MBus& slave, const TSaveConfXML& options)
{
    if (options.Node_ID_Type != kSecondaryAddressing)
        return PolledAddress{false, slave.Primary_Addresss};
    if (const auto number = parse_int32(slave.Secondary_Addresss))
        return PolledAddress{true, *number};
    return std::nullopt;
}

// The meter's address as its records' names carry it: "P5", "S12345678".
std::string name_tag(const TSlave_MBus& slave, const TSaveConfXML& options)
{
    // Appended piece by piece: g++ 12's optimiser sees a false overlap in "S" + text.
    const bool secondary = options.Node_ID_Type == kSecondaryAddressing;
    std::string tag = secondary ? "S" : "P";
    tag += secondary ? slave.Secondary_Addresss : std::to_string(slave.Primary_Addresss);
    return tag;
}

// Writes the new names of the renamed records into their elements.
void write_names(const Network& network, const std::vector<RenamedRecord>& renamed)
{
    for (const auto& record : renamed) {
        auto variable = network.added[record.node - network.added_from].children(network_xml::kVariable).begin();
        std::advance(variable, static_cast<std::ptrdiff_t>(record.variable));
        variable->attribute(network_xml::kVariableDescription).set_value(record.name.c_str());
    }
}

} // namespace

std::uint8_t Dim_Of(std::uint8_t dimension)
{
    const auto* row = dim_row(dimension);
    return row ? row->Dim : kNoDim;
}

std::int32_t Registers_Of(const TVariable_MBus& variable)
{
    if (variable.dimension == kVariableLength)
        return half_rounded_even(std::max<std::int32_t>(variable.nbyte, 0));
    const auto* row = dim_row(variable.dimension);
    return row ? row->registers : 0;
}

std::optional<std::string> Save_Target_Problem(const std::filesystem::path& file)
{
    const auto reason = not_a_regular_file(file);
    if (!reason)
        return std::nullopt;
    std::string problem = "Cannot write \"";
    problem += file.string();
    problem += "\": ";
    problem += *reason;
    return problem;
}

std::expected<SaveOutcome, std::string> Save_XML_Conf_Wired(const WiredSlaveList& slaves,
                                                            const TSaveConfXML& options,
                                                            bool check_bcd)
{
    SaveOutcome outcome;
    if (slaves.empty())
        return outcome;
    const auto& file = options.File_Name;
    if (auto problem = Save_Target_Problem(file))
        return std::unexpected(std::move(*problem));
    pugi::xml_document doc;
    pugi::xml_node root;
    if (options.Append == 1) {
        if (const auto loaded = load_xml_file(doc, file); !loaded)
            return std::unexpected(loaded.error() + "; nothing was appended");
        root = first_element(doc);
        if (!root)
            return std::unexpected(file.string() + ": has no root element to append to");
    } else {
        root = doc.append_child("M-Bus_Network");
    }
    Network network(root);
    std::int64_t register_number = options.Mod_Start;
    for (const auto& slave : slaves) {
        const auto address = address_as_saved(slave, options);
        if (network.holds(slave, address)) {
            ++outcome.meters_skipped;
            continue;
        }
        const auto node = add_node(root, slave, options);
        for (std::size_t i = 0; i < slave.List_Var.size(); ++i) {
            add_variable(node, slave.List_Var[i], i + 1, register_number, check_bcd);
            register_number += Registers_Of(slave.List_Var[i]);
        }
        network.add(node, address, name_tag(slave, options));
    }
    outcome.meters_added = network.added.size();
    if (outcome.meters_added == 0)
        return outcome;
    const auto renamed = Make_Added_Names_Unique(network.nodes, network.added_from, network.tags);
    write_names(network, renamed);
    outcome.records_renamed = renamed.size();
    if (auto saved = save_xml_file(doc, file); !saved)
        return std::unexpected(saved.error());
    outcome.written = true;
    return outcome;
}

} // namespace tessaril
