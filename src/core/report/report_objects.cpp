// The BACnet objects the converter publishes, as the EDE file lists them, each
// with its unit in words and the meter and value it comes from; then what the
// configuration check found.

#include "core/report/report_messages.h"
#include "core/report/report_texts.h"

#include "core/common/integer_text.h"
#include "core/mbus_network/object_kind.h"

namespace tessaril::report {
namespace {

// What each object stands for: one of a meter's values, the meter's state or
// identification number, or a command of the converter itself.
class Sources {
public:
    Sources(const ReportModel& model, const ReportTexts& texts)
        : model_(model), texts_(texts), own_seen_(model.meters.size())
    {
    }

    // The meter and the value of the next object of the list, `source`.
    std::pair<std::string, std::string> next(const EdeObjectSource& source)
    {
        if (!source.node)
            return {std::string(kNotApplicable), texts_(kMsgConverterCommand)};
        const TNodo& node = model_.meters.at(*source.node).node;
        std::string meter = meter_text(*source.node, node);
        if (source.variable)
            return {std::move(meter), node.Var_List.at(*source.variable).Description};
        // A meter's own objects come first: its state object when it has one, then its identification number.
        const bool state = own_seen_[*source.node]++ == 0 && node_state_object_kind(node) != ObjectKind::None;
        return {std::move(meter), texts_(state ? kMsgLabelNodeState : kMsgLabelIdentNumber)};
    }

private:
    const ReportModel& model_;
    const ReportTexts& texts_;
    std::vector<int> own_seen_;
};

std::string unit_words(const TBACnet_EDE_Obj& object, const ReportTexts& texts)
{
    const auto unit = parse_int32(object.UnitCode);
    return unit ? std::string(unit_text(*unit, texts.units())) : std::string(kNotApplicable);
}

} // namespace

ReportSection objects_section(const ReportModel& model, const ReportTexts& texts)
{
    ReportTable table{{texts(kMsgObjectType), texts(kMsgInstance), texts(kMsgObjectName), texts(kMsgUnitCode),
                       texts(kMsgUnitText), texts(kMsgMeter), texts(kMsgVariable)},
                      {},
                      {17, 6, 21, 5, 17, 17, 17}};
    Sources sources(model, texts);
    for (const auto& [object, source] : model.objects) {
        auto [meter, variable] = sources.next(source);
        std::string type = object_type_text(object);
        type += " (";
        type += object.ObjectType;
        type += ')';
        table.rows.push_back({std::move(type), object.ObjectInstance, object.ObjectName, object.UnitCode,
                              unit_words(object, texts), std::move(meter), std::move(variable)});
    }
    ReportSection section{{}, texts(kMsgBacnetObjects), 1, {Paragraph{texts(kMsgObjectsNote)}}};
    section.blocks.emplace_back(std::move(table));
    return section;
}

ReportSection findings_section(const ReportModel& model, const ReportTexts& texts)
{
    ReportSection section{{}, texts(kMsgFindings), 1, {}};
    if (model.findings.empty()) {
        section.blocks.emplace_back(Paragraph{texts(kMsgNoFindings)});
        return section;
    }
    ReportTable table{{texts(kMsgSeverity), texts(kMsgFile), texts(kMsgPlace), texts(kMsgMessage)}, {}, {8, 12, 25, 55}};
    for (const auto& finding : model.findings)
        table.rows.push_back({texts(finding.severity == FindingSeverity::Error ? kMsgError : kMsgWarning),
                              finding.file, finding.place, finding.text});
    section.blocks.emplace_back(std::move(table));
    return section;
}

} // namespace tessaril::report
