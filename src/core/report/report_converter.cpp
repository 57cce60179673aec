// The converter's part of the report: its BACnet device, its BACnet network (and
// the Ethernet port of the newer MS/TP hardware), its M-Bus line and its
// broadcast distribution table, labelled as the dialogs label the same values.

#include "core/report/report_messages.h"
#include "core/report/report_texts.h"

#include "core/comm_settings/comm_settings.h"

namespace tessaril::report {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Builds a level-2 part with an empty number; number_sections fills the number in later.
ReportSection part(const ReportTexts& texts, int title, std::vector<ReportBlock> blocks)
{
    return {{}, texts(title), 2, std::move(blocks)};
}

// When the type is MS/TP, the device name, instance and long-names flag come from the serial
// fields; otherwise they come from the IP fields.
ReportSection device_part(const ConverterReport& converter, const ReportTexts& texts)
{
    const CommSettings& s = converter.settings;
    const bool mstp = is_mstp_type(s.BACnet_Type);
    std::vector<ReportBlock> blocks;
    // The missing-settings-file note goes ahead of the list, so the reader sees it before the
    // values.
    if (!converter.settings_file)
        blocks.emplace_back(Paragraph{texts(kMsgNoSettingsFile)});
    blocks.emplace_back(LabelValues{Rows{
        {texts(kMsgLabelType), list_text(kBACnetTypeItems, s.BACnet_Type)},
        {texts(kMsgLabelDeviceName), mstp ? s.BACnet_Ser_NAME_STA : s.BACnet_NAME_STA},
        {texts(kMsgLabelDeviceInstance), mstp ? s.BACnet_Ser_DEV_IDE : s.BACnet_DEV_IDE},
        {texts(kMsgLabelLongNames), texts.yes_no(mstp ? s.BACnet_MSTP_Desc_Limit : s.BACnet_IP_Desc_Limit)},
    }});
    return part(texts, kMsgBacnetDevice, std::move(blocks));
}

// Address, mask and gateway; the gateway is "none" when it is not configured.
Rows ip_rows(const ReportTexts& texts, std::string address, std::string mask, bool gateway_on, std::string gateway)
{
    // The gateway text is used only when gateway_on is set; otherwise the row shows the "none"
    // text.
    return {{texts(kMsgLabelIpAddress), std::move(address)},
            {texts(kMsgLabelSubnetMask), std::move(mask)},
            {texts(kMsgLabelGateway), gateway_on ? std::move(gateway) : texts(kMsgNone)}};
}

ReportSection network_part(const CommSettings& s, const ReportTexts& texts)
{
    Rows rows;
    // An MS/TP type lists its serial line parameters. Any other type lists the IP address rows,
    // then port, BBMD and FDR.
    if (is_mstp_type(s.BACnet_Type)) {
        rows = {{texts(kMsgLabelBaudrate), list_text(kSerBaudrateItems, s.BACnet_Ser_Baudrate)},
                {texts(kMsgLabelParity), list_text(kParityItems, s.BACnet_Ser_Parity)},
                {texts(kMsgLabelMacAddress), s.BACnet_Ser_ID},
                {texts(kMsgLabelMaxMaster), s.BACnet_Ser_Max_Master},
                {texts(kMsgLabelMaxInfoFrames), s.BACnet_Ser_Max_Info_Frames},
                {texts(kMsgLabelNetwork), s.BACnet_Ser_Network}};
    } else {
        rows = ip_rows(texts, dotted(s.BACnet_IP1, s.BACnet_IP2, s.BACnet_IP3, s.BACnet_IP4),
                       dotted(s.BACnet_SM1, s.BACnet_SM2, s.BACnet_SM3, s.BACnet_SM4), s.BACnet_EN_GAT,
                       dotted(s.BACnet_GAT1, s.BACnet_GAT2, s.BACnet_GAT3, s.BACnet_GAT4));
        // These rows are appended after the three ip_rows, so they follow the gateway.
        rows.emplace_back(texts(kMsgLabelPort), s.BACnet_PORT);
        rows.emplace_back(texts(kMsgLabelBbmd), texts.yes_no(s.BACnet_EN_BBMD));
        rows.emplace_back(texts(kMsgLabelFdr), texts.yes_no(s.BACnet_EN_FDR));
    }
    return part(texts, kMsgBacnetNetwork, {LabelValues{std::move(rows)}});
}

// Lists the second Ethernet port from the Eth2 fields. converter_sections adds this part only for
// kBACnetMstpNew.
ReportSection ethernet_part(const CommSettings& s, const ReportTexts& texts)
{
    return part(texts, kMsgEthernetPort,
                {LabelValues{ip_rows(texts, dotted(s.Eth2_IP1, s.Eth2_IP2, s.Eth2_IP3, s.Eth2_IP4),
                                     dotted(s.Eth2_SM1, s.Eth2_SM2, s.Eth2_SM3, s.Eth2_SM4), s.Eth2_EN_GAT,
                                     dotted(s.Eth2_GAT1, s.Eth2_GAT2, s.Eth2_GAT3, s.Eth2_GAT4))}});
}

ReportSection mbus_part(const CommSettings& s, const ReportTexts& texts)
{
    // The fixed C-field value is shown only when Enable_Use_Fix_C_Field is set; otherwise the row
    // reads "No".
    const std::string fixed_c =
        s.Enable_Use_Fix_C_Field ? list_text(kFixCFieldItems, s.Use_Fix_C_Field_Value) : texts(kMsgNo);
    // The label for the absent-node error code is made from two catalogue texts joined by a space.
    std::string absent = texts(kMsgLabelNodeStateAbsent);
    absent += ' ';
    absent += texts(kMsgLabelNodeStateAbsentEnd);
    return part(texts, kMsgMbusLine,
                {LabelValues{Rows{
                    {texts(kMsgLabelMbusBaudrate), list_text(kMeterBaudItems, s.Meter_Baud)},
                    {texts(kMsgLabelMbusParity), list_text(kParityItems, s.Meter_Par)},
                    {texts(kMsgLabelCyclicDelay), s.Meter_Req_Delay},
                    {std::move(absent), s.Meter_NS_Error_Code},
                    {texts(kMsgLabelFixCField), fixed_c},
                    {texts(kMsgLabelExtensionTimeout), s.Meter_Extention_TimeOut},
                    {texts(kMsgLabelReset24h), texts.yes_no(s.Reset_24H)},
                }}});
}

ReportSection broadcast_part(const ConverterReport& converter, const ReportTexts& texts)
{
    std::vector<ReportBlock> blocks;
    if (!converter.broadcast_in_use)
        blocks.emplace_back(Paragraph{texts(kMsgBroadcastNotUsed)});
    // The six widths add up to 100 percent. The six header texts are consecutive message ids
    // starting at kMsgLabelBdtFirstColumn.
    ReportTable table{{}, {}, {4, 7, 16, 16, 8, 49}};
    for (int column = 0; column < 6; ++column)
        table.header.push_back(texts(kMsgLabelBdtFirstColumn + column));
    // Empty slots are skipped, but each row is numbered by its slot. If only slots 0 and 2 are
    // filled, the rows read "1" and "3".
    for (std::size_t i = 0; i < converter.broadcast_rows.size(); ++i)
        if (const auto& row = converter.broadcast_rows[i])
            table.rows.push_back(
                {std::to_string(i + 1), row->Enable, row->IP_Address, row->SubNet_Mask, row->Port, row->Mnemonic});
    // A table with no rows is replaced by the empty-table paragraph, so a section can hold both
    // the not-used and the empty paragraphs.
    if (table.rows.empty())
        blocks.emplace_back(Paragraph{texts(kMsgBroadcastEmpty)});
    else
        blocks.emplace_back(std::move(table));
    return part(texts, kMsgBroadcastTable, std::move(blocks));
}

} // namespace

// A level-1 heading with no blocks comes first, then the device, network, optional Ethernet, M-Bus
// and broadcast parts in that order.
std::vector<ReportSection> converter_sections(const ConverterReport& converter, const ReportTexts& texts)
{
    const CommSettings& s = converter.settings;
    std::vector<ReportSection> sections{{{}, texts(kMsgConverter), 1, {}}, device_part(converter, texts),
                                        network_part(s, texts)};
    // Only an exact kBACnetMstpNew gets the Ethernet part, even though network_part tests the
    // broader is_mstp_type.
    if (s.BACnet_Type == kBACnetMstpNew)
        sections.push_back(ethernet_part(s, texts));
    sections.push_back(mbus_part(s, texts));
    sections.push_back(broadcast_part(converter, texts));
    return sections;
}

} // namespace tessaril::report
