/*
 * Converts between the communication-settings record and a flat XML file whose root holds one
 * element per setting. Fixed tables bind each element name to a record member through a member
 * pointer, marked as text, flag or list position, and the same tables drive both reading and
 * writing. Reading goes through parse_pargen_values and then apply_pargen_values, which turns
 * element texts into fields with per-field defaults. Writing goes through build_document, which
 * emits the groups in table order and adds optional groups according to BACnet_Type. The loaders
 * turn any read or parse failure into an empty value map, so the record then takes every default.
 */
#include "core/comm_settings/pargen_file.h"

#include "core/common/integer_text.h"
#include "core/common/xml_file.h"

#include <pugixml.hpp>

#include <set>
#include <span>

namespace tessaril {
namespace {

// Both description-limit tables use this one name, so both flags are read from, and written to, an
// element of the same name.
constexpr const char* kRootName = "Par_Gen";
constexpr const char* kDescLimitName = "BACnet_Desc_Chars_Limit";

// One element of the file and the record field it holds: exactly one of `text`,
// `flag` and `list` is set.
struct ParGenField {
    const char* name;
    // Member pointers let read_field and write_group reach the record field without a branch per
    // element name; a null pointer marks a kind that is not used.
    std::string CommSettings::*text = nullptr;
    bool CommSettings::*flag = nullptr;
    int CommSettings::*list = nullptr;
    std::size_t items = 0;              // a list position must lie in 0 .. items - 1
    // Used only when the element is absent; an element that is present with empty text still gives
    // the empty text.
    const char* read_default = nullptr; // default when read, where it differs from the start value
};

using S = CommSettings;

// The groups in the order they are written.
constexpr ParGenField kIpGroup[] = {
    {.name = "BACnet_IP1", .text = &S::BACnet_IP1},
    {.name = "BACnet_IP2", .text = &S::BACnet_IP2},
    {.name = "BACnet_IP3", .text = &S::BACnet_IP3},
    {.name = "BACnet_IP4", .text = &S::BACnet_IP4},
    {.name = "BACnet_SM1", .text = &S::BACnet_SM1},
    {.name = "BACnet_SM2", .text = &S::BACnet_SM2},
    {.name = "BACnet_SM3", .text = &S::BACnet_SM3},
    {.name = "BACnet_SM4", .text = &S::BACnet_SM4},
    {.name = "BACnet_GAT1", .text = &S::BACnet_GAT1},
    {.name = "BACnet_GAT2", .text = &S::BACnet_GAT2},
    {.name = "BACnet_GAT3", .text = &S::BACnet_GAT3},
    {.name = "BACnet_GAT4", .text = &S::BACnet_GAT4},
    {.name = "BACnet_EN_GAT", .flag = &S::BACnet_EN_GAT},
    {.name = "BACnet_PORT", .text = &S::BACnet_PORT},
    {.name = "BACnet_NAME_STA", .text = &S::BACnet_NAME_STA},
    {.name = "BACnet_DEV_IDE", .text = &S::BACnet_DEV_IDE},
};

// Written only for kBACnetIp, but always read by apply_pargen_values.
constexpr ParGenField kIpDescLimit[] = {
    {.name = kDescLimitName, .flag = &S::BACnet_IP_Desc_Limit},
};

// BACnet_Type sits in this group, which is read before the Eth2 group, because apply_pargen_values
// tests the value just read.
constexpr ParGenField kTypeGroup[] = {
    {.name = "BACnet_EN_BBMD", .flag = &S::BACnet_EN_BBMD},
    {.name = "BACnet_EN_FDR", .flag = &S::BACnet_EN_FDR},
    {.name = "BACnet_Type", .list = &S::BACnet_Type, .items = kBACnetTypeItems.size()},
};

constexpr ParGenField kMstpGroup[] = {
    {.name = "BACnet_Ser_Baudrate", .list = &S::BACnet_Ser_Baudrate,
     .items = kSerBaudrateItems.size()},
    {.name = "BACnet_Ser_Parity", .list = &S::BACnet_Ser_Parity, .items = kParityItems.size()},
    {.name = "BACnet_Ser_ID", .text = &S::BACnet_Ser_ID},
    {.name = "BACnet_Ser_NAME_STA", .text = &S::BACnet_Ser_NAME_STA},
    {.name = "BACnet_Ser_Max_Master", .text = &S::BACnet_Ser_Max_Master},
    {.name = "BACnet_Ser_Max_Info_Frames", .text = &S::BACnet_Ser_Max_Info_Frames},
    {.name = "BACnet_Ser_DEV_IDE", .text = &S::BACnet_Ser_DEV_IDE},
    {.name = "BACnet_Ser_Network", .text = &S::BACnet_Ser_Network},
};

constexpr ParGenField kMstpDescLimit[] = {
    {.name = kDescLimitName, .flag = &S::BACnet_MSTP_Desc_Limit},
};

// Read and written only when BACnet_Type equals kBACnetMstpNew; otherwise reading leaves the
// record's Eth2 fields as they were.
constexpr ParGenField kEth2Group[] = {
    {.name = "Eth2_IP1", .text = &S::Eth2_IP1},
    {.name = "Eth2_IP2", .text = &S::Eth2_IP2},
    {.name = "Eth2_IP3", .text = &S::Eth2_IP3},
    {.name = "Eth2_IP4", .text = &S::Eth2_IP4, .read_default = "10"},
    {.name = "Eth2_SM1", .text = &S::Eth2_SM1},
    {.name = "Eth2_SM2", .text = &S::Eth2_SM2},
    {.name = "Eth2_SM3", .text = &S::Eth2_SM3},
    {.name = "Eth2_SM4", .text = &S::Eth2_SM4},
    {.name = "Eth2_GAT1", .text = &S::Eth2_GAT1},
    {.name = "Eth2_GAT2", .text = &S::Eth2_GAT2},
    {.name = "Eth2_GAT3", .text = &S::Eth2_GAT3},
    {.name = "Eth2_GAT4", .text = &S::Eth2_GAT4},
    {.name = "Eth2_EN_GAT", .flag = &S::Eth2_EN_GAT},
};

constexpr ParGenField kMBusGroup[] = {
    {.name = "Meter_Baud", .list = &S::Meter_Baud, .items = kMeterBaudItems.size()},
    {.name = "Meter_Par", .list = &S::Meter_Par, .items = kParityItems.size()},
    {.name = "Meter_Req_Delay", .text = &S::Meter_Req_Delay},
    {.name = "Meter_NS_Error_Code", .text = &S::Meter_NS_Error_Code},
    {.name = "Enable_Use_Fix_C_Field", .flag = &S::Enable_Use_Fix_C_Field},
    {.name = "Use_Fix_C_Field_Value", .list = &S::Use_Fix_C_Field_Value,
     .items = kFixCFieldItems.size()},
    {.name = "Meter_Extention_TimeOut", .text = &S::Meter_Extention_TimeOut},
    {.name = "Reset_24H", .flag = &S::Reset_24H},
};

// The content of an element when it is one text (or nothing); otherwise unreadable.
std::optional<std::string> single_text(pugi::xml_node element)
{
    const auto child = element.first_child();
    // An element with no child at all, as in <BACnet_PORT/>, counts as the empty text, not as
    // unreadable.
    if (!child)
        return std::string();
    // Two or more children, such as text split by a comment, or a single child element, make the
    // element unreadable, so it is left out and the field is treated as absent.
    if (child.next_sibling()
        || (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata))
        return std::nullopt;
    return std::string(child.value());
}

void read_field(const ParGenField& field, const ParGenValues& values, CommSettings& settings)
{
    // Built once; this default-constructed record supplies the start values that missing or
    // invalid entries fall back to.
    static const CommSettings start{};
    const auto found = values.find(std::string_view(field.name));
    const std::string* text = found == values.end() ? nullptr : &found->second;
    if (field.text) {
        settings.*field.text = text ? *text
                               : field.read_default ? std::string(field.read_default)
                                                    : start.*field.text;
    } else if (field.flag) {
        // Only the exact text "1" sets a flag; "true", " 1" or an absent element all give false,
        // not the start value.
        settings.*field.flag = text && *text == "1";
    } else {
        // Any parse_int32 form is accepted, so "0x2" and "$2" both give 2; with items 3, "3" or
        // "-1" fails the range test and the start position is kept.
        const auto position = text ? parse_int32(*text) : std::nullopt;
        const bool valid = position && *position >= 0
                           && static_cast<std::size_t>(*position) < field.items;
        settings.*field.list = valid ? *position : start.*field.list;
    }
}

void read_group(std::span<const ParGenField> group, const ParGenValues& values,
                CommSettings& settings)
{
    for (const auto& field : group)
        read_field(field, values, settings);
}

void write_group(std::span<const ParGenField> group, const CommSettings& settings,
                 pugi::xml_node root)
{
    for (const auto& field : group) {
        std::string text;
        if (field.text)
            text = settings.*field.text;
        else if (field.flag)
            text = settings.*field.flag ? '1' : '0';
        else
            text = std::to_string(settings.*field.list);
        // Elements are appended in table order with the value as element text, which pugixml
        // escapes on output.
        root.append_child(field.name).text().set(text.c_str());
    }
}

void build_document(const CommSettings& settings, pugi::xml_document& doc)
{
    // Clears any earlier content, so the same document object can be rebuilt.
    doc.reset();
    auto root = doc.append_child(kRootName);
    // The version comment is a sibling after the root element, not inside it, so it is not among
    // the root's children that parse_pargen_values walks.
    doc.append_child(pugi::node_comment).set_value(kVersionComment);
    // BACnet_Type decides the optional groups: kIpDescLimit for kBACnetIp, kMstpDescLimit for any
    // type is_mstp_type accepts, and the Eth2 group only for kBACnetMstpNew.
    const int type = settings.BACnet_Type;
    write_group(kIpGroup, settings, root);
    if (type == kBACnetIp)
        write_group(kIpDescLimit, settings, root);
    write_group(kTypeGroup, settings, root);
    write_group(kMstpGroup, settings, root);
    if (is_mstp_type(type))
        write_group(kMstpDescLimit, settings, root);
    if (type == kBACnetMstpNew)
        write_group(kEth2Group, settings, root);
    write_group(kMBusGroup, settings, root);
}

} // namespace

std::expected<ParGenValues, std::string> parse_pargen_values(std::string_view xml)
{
    pugi::xml_document doc;
    // Comments are kept so that an element holding one is unreadable rather than
    // silently joined; a blank-only value stays a value.
    const unsigned options = pugi::parse_default | pugi::parse_comments
                             | pugi::parse_ws_pcdata_single;
    if (auto parsed = parse_xml_text(doc, xml, options); !parsed)
        return std::unexpected(std::move(parsed.error()));
    ParGenValues values;
    // A name is marked seen before its content is checked, so an unreadable first element still
    // hides any later element of the same name.
    std::set<std::string, std::less<>> seen;
    for (const auto element : first_element(doc).children()) {
        // Text, comment and other non-element children of the root are skipped.
        if (element.type() != pugi::node_element || !seen.insert(element.name()).second)
            continue;
        if (auto text = single_text(element))
            values.emplace(element.name(), std::move(*text));
    }
    return values;
}

std::expected<std::optional<ParGenValues>, std::string> read_pargen_values(
    const std::filesystem::path& file)
{
    const auto bytes = read_xml_file(file);
    if (!bytes)
        return std::unexpected(bytes.error());
    // No content from read_xml_file gives an empty optional, not an error; only a parse failure
    // has the file named through not_well_formed_file.
    if (!*bytes)
        return std::nullopt;
    auto values = parse_pargen_values(**bytes);
    if (!values)
        return std::unexpected(not_well_formed_file(file, values.error()));
    return std::move(*values);
}

void apply_pargen_values(const ParGenValues& values, CommSettings& settings)
{
    read_group(kIpGroup, values, settings);
    read_group(kTypeGroup, values, settings);
    read_group(kMstpGroup, values, settings);
    read_group(kMBusGroup, values, settings);
    // One stored element sets both description-limit boxes.
    read_group(kIpDescLimit, values, settings);
    read_group(kMstpDescLimit, values, settings);
    // Tests the type that kTypeGroup has just read, so the file's own BACnet_Type decides whether
    // its Eth2 values are taken.
    if (settings.BACnet_Type == kBACnetMstpNew)
        read_group(kEth2Group, values, settings);
}

void load_comm_settings(const std::filesystem::path& file, CommSettings& settings)
{
    // An error and an absent file both become an empty map, so every text field takes its read
    // default or start value and every flag becomes false.
    apply_pargen_values(read_pargen_values(file).value_or(std::nullopt).value_or(ParGenValues{}),
                        settings);
}

void load_comm_settings_text(std::string_view xml, CommSettings& settings)
{
    // A document that fails to parse likewise gives an empty map and therefore every default.
    apply_pargen_values(parse_pargen_values(xml).value_or(ParGenValues{}), settings);
}

std::string pargen_text(const CommSettings& settings)
{
    pugi::xml_document doc;
    // pargen_text and save_comm_settings both go through build_document, so both start from the
    // same document for the same settings.
    build_document(settings, doc);
    return xml_text(doc);
}

std::expected<void, std::string> save_comm_settings(const std::filesystem::path& file,
                                                    const CommSettings& settings)
{
    pugi::xml_document doc;
    build_document(settings, doc);
    return save_xml_file(doc, file);
}

} // namespace tessaril
