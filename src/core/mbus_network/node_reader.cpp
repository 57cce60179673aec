#include "core/mbus_network/node_reader.h"

#include "core/common/integer_text.h"
#include "core/mbus_network/default_eng_unit.h"
#include "core/mbus_network/network_xml.h"
#include "core/mbus_network/value_lists.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace tessaril {
namespace {

using namespace network_xml;

// How a rule set takes an integer attribute: its value when missing or not an
// integer; whether it is read as a 32-bit integer or as a 64-bit one kept in its
// low 32 bits; and whether a missing or non-integer value is an error instead.
struct Take {
    std::int32_t fallback = 0;
    bool low32 = false;
    bool mandatory = false;
};

constexpr Take kLow32{0, true};
constexpr Take kMandatory{0, false, true};

template <class Field>
struct IntegerAttribute {
    const char* name;
    Field field;
    Take editor;
    Take compiler;
};

using NodeField = std::variant<std::uint8_t TNodo::*, std::int32_t TNodo::*>;
using VariableField = std::variant<std::uint8_t TVariabile::*, std::int32_t TVariabile::*,
                                   std::uint32_t TVariabile::*>;

constexpr Take kTwoHundredFiftyFrames{kCompilerDefaultCutAfter};

constexpr IntegerAttribute<NodeField> kNodeIntegers[] = {
    // attribute    field                   editor  compiler
    {kSendSndNke,   &TNodo::Send_SNK,       {},     {}},
    {kResetApp,     &TNodo::Reset_App,      {},     {}},
    {kNodeState,    &TNodo::Node_State,     {},     {}},
    {kIdentNum,     &TNodo::Ident_Num,      {},     {}},
    {kBcdToIntIn,   &TNodo::BCDtoINT_IN,    {},     {}},
    {kSwapIn,       &TNodo::Swap_Ident,     {},     {}},
    {kNodeIdType,   &TNodo::Node_ID_Type,   {},     {}},
    {kVarListType,  &TNodo::Var_List_Type,  {},     {}},
    {kCutAfter,     &TNodo::Cut_After,      {},     kTwoHundredFiftyFrames},
    {kNsVarType,    &TNodo::NS_VarType,     {},     {}},
};

constexpr IntegerAttribute<VariableField> kVariableIntegers[] = {
    // attribute     field                           editor      compiler
    {kType,          &TVariabile::Type_Of_Data,      kMandatory, {}},
    {kFunField,      &TVariabile::Function_Field,    kMandatory, {}},
    {kDim,           &TVariabile::Dimension,         kMandatory, {}},
    {kUnit,          &TVariabile::Unita,             {},         {}},
    {kStoNumber,     &TVariabile::Storage_Number,    kLow32,     kLow32},
    {kTariff,        &TVariabile::Tariff,            {},         kLow32},
    {kVife,          &TVariabile::VIFE,              {},         {}},
    {kLength,        &TVariabile::Length,            {},         {}},
    {kPosition,      &TVariabile::Position,          {1},        {1}},
    {kDataType,      &TVariabile::BACnet_DataType,   {},         {}},
    {kPostOperation, &TVariabile::Post_Operation,    {},         {}},
};

// The attribute's value as `take` reads it, or why a mandatory one cannot be read.
std::expected<std::int64_t, std::string> integer(AttributeCursor& at, const char* name, const Take& take)
{
    if (take.low32)
        return low32_or(at, name, static_cast<std::uint32_t>(take.fallback));
    if (!take.mandatory)
        return int_or(at, name, take.fallback);
    const auto attribute = at.find(name);
    if (!attribute)
        return std::unexpected(std::string("attribute \"") + name + "\" is missing");
    if (const auto value = parse_int32(attribute.value()))
        return *value;
    std::string reason = "attribute \"";
    reason += name;
    reason += "\" is not an integer: \"";
    reason += attribute.value();
    reason += '"';
    return std::unexpected(reason);
}

// True when no attribute of `table` is mandatory under either rule set.
template <class Table>
constexpr bool never_mandatory(const Table& table)
{
    for (const auto& row : table)
        if (row.editor.mandatory || row.compiler.mandatory)
            return false;
    return true;
}

static_assert(never_mandatory(kNodeIntegers), "a node reads without error");

// Reads every attribute of `table` into `record`, each on its own: a value stored
// in a narrower field keeps its low bits, and an attribute that cannot be read
// leaves its field as it was. Returns why each such attribute could not be read.
template <class Record, class Table>
std::vector<std::string> read_integers(AttributeCursor& at, NetworkRules rules, const Table& table,
                                       Record& record)
{
    std::vector<std::string> unreadable;
    for (const auto& row : table) {
        const auto value =
            integer(at, row.name, rules == NetworkRules::Editor ? row.editor : row.compiler);
        if (!value) {
            unreadable.push_back(value.error());
            continue;
        }
        std::visit(
            [&](auto field) {
                using Stored = std::remove_reference_t<decltype(record.*field)>;
                record.*field = low_bits<Stored>(*value);
            },
            row.field);
    }
    return unreadable;
}

// The reasons joined into one sentence.
std::string joined(const std::vector<std::string>& reasons)
{
    std::string text;
    for (const auto& reason : reasons) {
        if (!text.empty())
            text += "; ";
        text += reason;
    }
    return text;
}

// The attribute names a record has fields for: in the order the editor writes
// them, and sorted, so that each attribute of an element is known at once. The
// names are the literals of network_xml.h, so each view ends in a NUL.
template <std::size_t N>
struct NameSet {
    std::array<std::string_view, N> in_order{};
    std::array<std::string_view, N> sorted{};
};

template <std::size_t Written, std::size_t Others>
constexpr NameSet<Written + Others> name_set(const std::array<std::string_view, Written>& written,
                                             const std::array<std::string_view, Others>& others)
{
    NameSet<Written + Others> set;
    std::ranges::copy(written, set.in_order.begin());
    std::ranges::copy(others, set.in_order.begin() + Written);
    set.sorted = set.in_order;
    std::ranges::sort(set.sorted);
    return set;
}

// The older single address is read, and converted by the next save.
constexpr auto kNodeNames = name_set(kNodeAttributes, std::to_array<std::string_view>({kOldId}));
constexpr auto kVariableNames = name_set(kVariableAttributes, std::array<std::string_view, 0>{});

// What the element holds beyond the record's fields: the attributes `known` does
// not name, in order, and (when `children` is set) its child nodes as XML text.
template <std::size_t N>
KeptXml kept_xml(pugi::xml_node element, const NameSet<N>& known, bool children)
{
    KeptXml kept;
    // A file the editor wrote holds its attributes in its order: one comparison each.
    std::size_t next = 0;
    for (const auto attribute : element.attributes()) {
        const char* name = attribute.name();
        if (next < N && std::strcmp(name, known.in_order[next].data()) == 0) {
            ++next;
            continue;
        }
        if (!std::ranges::binary_search(known.sorted, std::string_view(name)))
            kept.attributes.emplace_back(name, attribute.value());
    }
    if (children && element.first_child()) {
        std::ostringstream text;
        for (const auto child : element.children())
            child.print(text, "", pugi::format_raw, pugi::encoding_utf8);
        kept.children = text.str();
    }
    return kept;
}

// The editor keeps both addresses and understands the older single "ID", which
// names the address of the kind Node_ID_Type says (the other becomes 1); the
// compiler reads only the address in use and leaves the other 0.
void read_addresses(AttributeCursor& at, NetworkRules rules, TNodo& node)
{
    const bool secondary = node.Node_ID_Type == kSecondaryAddressing;
    if (rules == NetworkRules::Compiler) {
        node.Node_ID_Primary = node.Node_ID_Type == 0 ? int_or(at, kIdPrimary, 0) : 0;
        node.Node_ID_Secondary = secondary ? int_or(at, kIdSecondary, 0) : 0;
    } else if (const auto id = parse_int32(text_of(at, kOldId))) {
        node.Node_ID_Primary = secondary ? 1 : *id;
        node.Node_ID_Secondary = secondary ? *id : 1;
    } else {
        node.Node_ID_Primary = int_or(at, kIdPrimary, 1);
        node.Node_ID_Secondary = int_or(at, kIdSecondary, 1);
    }
}

} // namespace

TNodo read_node_element(pugi::xml_node element, NetworkRules rules)
{
    TNodo node;
    AttributeCursor at(element);
    // The compiler reads only nodes whose Enable_Node is not 0.
    node.Enable = text_of(at, kEnableNode) != "0";
    node.Description = text_of(at, kNodeDescription);
    // Node attributes are never mandatory (checked above), so nothing is unreadable.
    read_integers(at, rules, kNodeIntegers, node);
    // The compiler takes the state's variable type only for a node with a state object.
    if (rules == NetworkRules::Compiler && node.Node_State != 1)
        node.NS_VarType = 0;
    node.IN_VarType = 0;
    read_addresses(at, rules, node);
    // The editor keeps what it does not edit, a wireless meter's attributes among them.
    if (rules == NetworkRules::Editor)
        node.Kept = kept_xml(element, kNodeNames, false);
    return node;
}

std::expected<TVariabile, std::string> read_variable_element(pugi::xml_node element,
                                                             NetworkRules rules)
{
    TVariabile variable;
    // Read in the order the editor writes, so each attribute is found at once.
    AttributeCursor at(element);
    // The compiler reads only variables whose Enable is exactly "1".
    variable.Enable = text_of(at, kEnable) == "1";
    variable.Description = text_of(at, kVariableDescription);
    if (const auto unreadable = read_integers(at, rules, kVariableIntegers, variable); !unreadable.empty())
        return std::unexpected(joined(unreadable));
    const bool editor = rules == NetworkRules::Editor;
    variable.BCDtoINT = editor ? text_of(at, kBcdToInt) == "1" : low_bits<std::uint8_t>(int_or(at, kBcdToInt, 0)) != 0;
    variable.VIF_ASCII = text_of(at, kVifAscii);
    // Every reader gives a variable without a unit the one default unit of its quantity.
    variable.BACnet_EngUnit = low_bits<std::uint16_t>(
        int_or(at, kEngUnits, Found_BACnet_EngUnits(variable.Type_Of_Data, variable.VIFE)));
    // The compiler keeps the unit text only where the unit is in ASCII, and the
    // length only where the length varies.
    if (!editor && variable.Type_Of_Data != kTypeVifAscii)
        variable.VIF_ASCII.clear();
    if (!editor && variable.Dimension != kDimensionVariableLength)
        variable.Length = 0;
    if (editor)
        variable.Kept = kept_xml(element, kVariableNames, true);
    return variable;
}

} // namespace tessaril
