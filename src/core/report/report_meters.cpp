// The meters' part of the report: how the converter addresses and polls each
// meter, and every value it takes from each, with the BACnet object the value
// becomes. Numbers are the report's own, in polling order.

#include "core/report/report_messages.h"
#include "core/report/report_texts.h"

#include "core/mbus_network/value_lists.h"
#include "core/scan/telegram_decoder.h"

#include <cstdio>
#include <map>

namespace tessaril::report {
namespace {

// Shows the address from address_in_use, then the secondary or primary label in parentheses,
// chosen by whether Node_ID_Type is kSecondaryAddressing. For example, address 5 read by primary
// address gives "5 (" + the primary label + ")".
std::string address_text(const TNodo& node, const ReportTexts& texts)
{
    std::string text = std::to_string(address_in_use(node));
    text += " (";
    text += texts(node.Node_ID_Type == kSecondaryAddressing ? kMsgSecondary : kMsgPrimary);
    text += ')';
    return text;
}

// Takes the label by value so it can be extended in place: the label "Port" with the value "47808"
// gives "Port: 47808".
std::string labelled(std::string label, std::string_view value)
{
    label += ": ";
    label += value;
    return label;
}

// The polling options the node has switched on, one a line.
std::string options_text(const TNodo& node, const ReportTexts& texts)
{
    // Each switched-on option adds one line, always in this order: SND_NKE, application reset,
    // node state with its kind, then the identification number group.
    std::vector<std::string> lines;
    if (node.Send_SNK)
        lines.push_back(texts(kMsgLabelSendSndNke));
    if (node.Reset_App)
        lines.push_back(texts(kMsgLabelSendResetApp));
    if (node.Node_State)
        lines.push_back(labelled(texts(kMsgLabelNodeState), list_text(node_state_kind_list(), node.NS_VarType)));
    // The BCD and swap lines belong to the identification number and appear only when Ident_Num is
    // set, so a BCD flag set on its own shows nothing.
    if (node.Ident_Num) {
        lines.push_back(texts(kMsgLabelIdentNumber));
        if (node.BCDtoINT_IN)
            lines.push_back(texts(kMsgLabelBcdIdent));
        lines.push_back(labelled(texts(kMsgLabelSwapIdent), list_text(swap_ident_list(), node.Swap_Ident)));
    }
    // Joins the lines with line feeds and no trailing one. With nothing switched on, the cell
    // holds the kNotApplicable dash rather than staying blank.
    std::string text;
    for (const auto& line : lines) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text.empty() ? std::string(kNotApplicable) : text;
}

// Writes uppercase hex padded with zeros to `digits`; wider values are not cut. For example, 0x1A
// at 4 digits gives "001A", and 0x12345 gives "12345". The 16-byte buffer holds the eight digits a
// 32-bit value can need.
std::string hex_text(std::uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
    return text;
}

// What a wireless meter's element says of its maker; nothing is known of a wired meter's.
std::string manufacturer_text(const WirelessAttributes& w, const ReportTexts& texts)
{
    // A wired meter gets the dash. A wireless one gets four lines: the maker with its id as four
    // hex digits, then the radio address as eight hex digits, then the version and the device type
    // in decimal.
    if (!w.wireless())
        return std::string(kNotApplicable);
    std::string text = Trova_Man(w.man_id);
    text += " (0x";
    text += hex_text(w.man_id, 4);
    text += ")\n";
    text += labelled(texts(kMsgRadioAddress), hex_text(w.address, 8));
    text += '\n';
    text += labelled(texts(kMsgVersion), std::to_string(w.version));
    text += '\n';
    text += labelled(texts(kMsgDeviceType), std::to_string(w.device_type));
    return text;
}

std::string meter_heading(std::size_t index, const TNodo& node, const ReportTexts& texts)
{
    // Numbers the meter from 1, as the meters table does, with two blanks and a middle dot as
    // separators. The result fills the one-cell row that opens each meter's values.
    std::string text = std::to_string(index + 1);
    text += "  ";
    text += node.Description;
    text += " \u00b7 ";
    text += address_text(node, texts);
    return text;
}

// What identifies a value in the meter's response: its type of data (with the
// VIFE or the unit text that completes it) for "By Type", its position for "By Position".
std::string data_text(const TVariabile& v, bool by_position, const ReportTexts& texts)
{
    // By position, the row shows the position and the BACnet data type the value is read as, on
    // two lines.
    if (by_position) {
        std::string text = texts(kMsgLabelPosition);
        text += ' ';
        text += std::to_string(v.Position);
        text += '\n';
        text += list_text(bacnet_data_type_list(), v.BACnet_DataType);
        return text;
    }
    std::string text = list_text(type_of_data_list(), v.Type_Of_Data);
    // Only these two types get a completing part after ": ". kTypeInVife adds its VIFE list entry,
    // and kTypeVifAscii adds the unit text. Every other type shows its list entry alone.
    if (v.Type_Of_Data == kTypeInVife)
        text = labelled(std::move(text), list_text(vife_list(), v.VIFE));
    else if (v.Type_Of_Data == kTypeVifAscii)
        text = labelled(std::move(text), v.VIF_ASCII);
    return text;
}

std::string dimension_text(const TVariabile& v)
{
    std::string text = list_text(dimension_list(), v.Dimension);
    // Only the variable-length dimension shows its length: Length 12 adds " (12)" after the list
    // entry.
    if (v.Dimension == kDimensionVariableLength) {
        text += " (";
        text += std::to_string(v.Length);
        text += ')';
    }
    return text;
}

std::string trimmed(std::string text)
{
    // Strips leading blanks only, so trailing blanks stay. A text made only of blanks becomes
    // empty.
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// "analog-input 3": the type's name and the instance of an EDE object.
std::string object_text(const TBACnet_EDE_Obj& object)
{
    std::string text = object_type_text(object);
    text += ' ';
    text += object.ObjectInstance;
    return text;
}

// Builds nine cells in the order of the values table's nine headers; numbering restarts at 1 for
// each meter. By position, Function, Storage and Tariff show the dash. A value without an object
// shows the None text.
std::vector<std::string> value_row(std::size_t index, const TVariabile& v, bool by_position,
                                   const TBACnet_EDE_Obj* object, const ReportTexts& texts)
{
    const std::string unused(kNotApplicable);
    return {std::to_string(index + 1),
            v.Description,
            data_text(v, by_position, texts),
            by_position ? unused : list_text(function_list(), v.Function_Field),
            by_position ? unused : std::to_string(v.Storage_Number),
            by_position ? unused : std::to_string(v.Tariff),
            dimension_text(v),
            trimmed(list_text(post_operation_list(), v.Post_Operation)),
            object ? object_text(*object) : texts(kMsgNone)};
}

} // namespace

ReportSection meters_section(const ReportModel& model, const ReportTexts& texts)
{
    // Passes 1 where values_section passes 2. The note paragraph always comes first; with no
    // meters, the no-meters paragraph follows and no table is made.
    ReportSection section{{}, texts(kMsgMeters), 1, {Paragraph{texts(kMsgMetersNote)}}};
    if (model.meters.empty()) {
        section.blocks.emplace_back(Paragraph{texts(kMsgNoMeters)});
        return section;
    }
    // Gives seven headers and seven widths that sum to 100. Each row below must give its cells in
    // this same order.
    ReportTable table{{texts(kMsgLabelBdtFirstColumn), texts(kMsgLabelDescription), texts(kMsgAddress),
                       texts(kMsgValuesPicked), texts(kMsgFramesRead), texts(kMsgOptions), texts(kMsgManufacturer)},
                      {},
                      {3, 20, 13, 10, 8, 26, 20}};
    for (std::size_t m = 0; m < model.meters.size(); ++m) {
        const auto& [node, wireless] = model.meters[m];
        // Frames read shows Cut_After plus one, so a Cut_After of 0 reads as 1.
        table.rows.push_back({std::to_string(m + 1), node.Description, address_text(node, texts),
                              list_text(var_list_type_list(), node.Var_List_Type), std::to_string(node.Cut_After + 1),
                              options_text(node, texts), manufacturer_text(wireless, texts)});
    }
    section.blocks.emplace_back(std::move(table));
    return section;
}

ReportSection values_section(const ReportModel& model, const ReportTexts& texts)
{
    // The object each value becomes, by meter and value.
    std::map<std::pair<std::size_t, std::size_t>, const TBACnet_EDE_Obj*> objects;
    // Only objects tied to both a meter and a value are indexed; a meter's own objects and the
    // converter's commands are left out. When two objects share a pair, the later one wins. The
    // stored pointers point into model.objects.
    for (const auto& sourced : model.objects)
        if (sourced.source.node && sourced.source.variable)
            objects[{*sourced.source.node, *sourced.source.variable}] = &sourced.object;

    ReportTable table{{texts(kMsgLabelBdtFirstColumn), texts(kMsgLabelDescription), texts(kMsgLabelTypeOfData),
                       texts(kMsgLabelFunction), texts(kMsgLabelStorage), texts(kMsgLabelTariff),
                       texts(kMsgLabelDimension), texts(kMsgLabelPostOperation), texts(kMsgBacnetObject)},
                      {},
                      {3, 20, 18, 14, 7, 6, 9, 8, 15}};
    // These meter indices match the objects' sources because build_report_model fills meters and
    // the EDE node list in the same order.
    for (std::size_t m = 0; m < model.meters.size(); ++m) {
        const TNodo& node = model.meters[m].node;
        // A one-cell row holding the meter's heading opens each meter's group, even when the meter
        // has no values.
        table.rows.push_back({meter_heading(m, node, texts)});
        for (std::size_t v = 0; v < node.Var_List.size(); ++v) {
            const auto found = objects.find({m, v});
            // Picking by position is each meter's own setting, so one meter's rows may show dashes
            // where the next meter's show numbers.
            table.rows.push_back(value_row(v, node.Var_List[v], node.Var_List_Type == kByPosition,
                                           found == objects.end() ? nullptr : found->second, texts));
        }
    }
    // Has no note paragraph. The table is added even when there are no meters, and then holds no
    // rows.
    ReportSection section{{}, texts(kMsgValuesRead), 2, {}};
    section.blocks.emplace_back(std::move(table));
    return section;
}

} // namespace tessaril::report
