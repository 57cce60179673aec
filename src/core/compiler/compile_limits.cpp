/*
 * Checks a meter model against the table sizes of one image kind and phrases one message per limit
 * it exceeds. limit_violations runs the object-table, name, node-block and data-offset checks in
 * that order, each appending to one list, so the user sees every exceeded limit together.
 * broadcast_violation checks the row count of BACnet_BDT.xml on its own.
 */
#include "core/compiler/compile_limits.h"

#include "core/bank_image/bank_layout.h"
#include "core/common/in_quotes.h"
#include "core/common/published_text.h"
#include "core/compiler/node_block.h"

namespace tessaril::compiler {
namespace {

constexpr std::uint32_t kDataOffsetLimit = 0xFFFF; // node and variable records hold 16 bits
constexpr std::size_t kNodeCountLimit = 255;        // the node count field is one byte

std::string count_text(std::size_t count)
{
    return std::to_string(count);
}

// The first value whose data offset does not fit the 16-bit fields, described.
std::optional<std::string> data_offset_violation(const MeterModel& model)
{
    // The scan covers wired meters, then wireless ones. For each meter it checks the node state
    // offset, then the identification number offset, then each variable. Only the first offset
    // above kDataOffsetLimit is described; later ones are not reported.
    const auto describe = [](const TMBus_Nodo& m, const std::string& what, std::uint32_t offset) {
        return "The meter values need more data area than the node records can address: " + what
               + " of node \"" + m.Desc + "\" would start at data offset " + count_text(offset)
               + ", and the 16-bit data offset fields hold at most "
               + count_text(kDataOffsetLimit) + ".";
    };
    for (const auto* list : {&model.wired, &model.wireless})
        for (const auto& m : *list) {
            if (m.Offsets.Add_NS > kDataOffsetLimit)
                return describe(m, "the node state", m.Offsets.Add_NS);
            if (m.Offsets.Add_IN > kDataOffsetLimit)
                return describe(m, "the identification number", m.Offsets.Add_IN);
            for (const auto& v : m.Vars)
                if (v.data_offset > kDataOffsetLimit)
                    return describe(m, "variable \"" + v.Desc + "\"", v.data_offset);
        }
    return std::nullopt;
}

void check_objects(const MeterModel& model, const ImageCapacity& c, std::vector<std::string>& out)
{
    // The slot count and the name pool are checked separately, so both messages can appear for one
    // model.
    const auto records = object_record_count(model);
    if (records > c.objects.slots)
        out.push_back("Too many BACnet objects: the configuration needs " + count_text(records)
                      + " object records (the 4 device command objects included), and the object "
                        "table holds "
                      + count_text(c.objects.slots) + " with names of up to "
                      + count_text(c.objects.name_limit) + " characters.");
    // The pool bytes depend on this image kind's name limit and command names, so the same model
    // can fit one kind of image and not another.
    const auto pool = name_pool_bytes(model, c.objects.name_limit, c.commands);
    if (pool > kNamePoolLength)
        out.push_back("Too many object names: the names need " + count_text(pool)
                      + " bytes, and the name pool holds " + count_text(kNamePoolLength) + ".");
}

// The device ends a name at its first zero byte: a name that holds one would be
// published cut, so it is refused rather than compiled.
void check_names(const MeterModel& model, const ImageCapacity& c, std::vector<std::string>& out)
{
    // One message per name that zero_byte_names reports. The name and node are quoted in visible
    // form, and device_form shows the cut text the device would publish.
    for (const auto& cut : zero_byte_names(model, c.objects.name_limit)) {
        std::string text = "The object name ";
        text += in_quotes(visible_text(cut.name));
        text += " of node ";
        text += in_quotes(visible_text(cut.node));
        text += " holds ";
        text += character_name(cut.character);
        text += ", which the device stores as a zero byte, where a name ends: the device would publish ";
        text += in_quotes(device_form(cut.name));
        text += ".";
        out.push_back(std::move(text));
    }
}

void check_node_blocks(const MeterModel& model, const ImageCapacity& c, std::vector<std::string>& out)
{
    // The older images count every meter as wired and keep the count's low byte:
    // wireless meters belong to the newer hardware only.
    if (!c.block_limits)
        return;
    // The four limits are checked independently, so a model can get up to four messages here.
    if (model.wired.size() > kNodeCountLimit)
        out.push_back("Too many M-Bus meters: the configuration has " + count_text(model.wired.size())
                      + " wired meters, and the node count field holds at most "
                      + count_text(kNodeCountLimit) + ".");
    // The wired block size depends on c.trailer, because only some image kinds end that block with
    // a trailer.
    const auto wired = wired_node_block_size(model.wired, c.trailer);
    if (wired > kWiredBlockLimit)
        out.push_back(std::string(kTooManyWiredVariables) + " (the wired node block needs "
                      + count_text(wired) + " bytes, the converter holds "
                      + count_text(kWiredBlockLimit) + ").");
    const auto wireless = node_records_size(model.wireless);
    if (wireless > kWirelessBlockLimit)
        out.push_back(std::string(kTooManyWirelessVariables) + " (the wireless node block needs "
                      + count_text(wireless) + " bytes, the converter holds "
                      + count_text(kWirelessBlockLimit) + ").");
    if (model.wireless.size() > kWirelessMeterLimit)
        out.push_back("Too many wireless M-Bus meters: the configuration has "
                      + count_text(model.wireless.size()) + ", and the wireless meter table holds "
                      + count_text(kWirelessMeterLimit) + ".");
}

} // namespace

std::vector<std::string> limit_violations(const MeterModel& model, const ImageCapacity& capacity)
{
    std::vector<std::string> out;
    check_objects(model, capacity, out);
    check_names(model, capacity, out);
    check_node_blocks(model, capacity, out);
    // The data offset check adds at most one message, and it comes last.
    if (const auto offset = data_offset_violation(model))
        out.push_back(*offset);
    return out;
}

std::optional<std::string> broadcast_violation(std::size_t rows)
{
    // Exactly kBroadcastEntryLimit rows still fit; one more row produces the message.
    if (rows <= kBroadcastEntryLimit)
        return std::nullopt;
    return "Too many broadcast table entries: " + std::string(kBdtFile) + " has "
           + count_text(rows) + " rows, and the broadcast table holds "
           + count_text(kBroadcastEntryLimit) + ".";
}

} // namespace tessaril::compiler
