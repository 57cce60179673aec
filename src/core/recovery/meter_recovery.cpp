/*
 * Ties the values of recovered meters to BACnet objects, so that each variable gets an object
 * group, a description and a unit. resolve_objects first sizes each value from the gap to the next
 * data offset, and group_from_records settles what the records decide alone. With an object table,
 * ObjectWalk hands out each group's records in table order as walk_meter claims them, and records
 * left over become unowned objects when unrecorded meters follow. Without a table,
 * share_out_by_counts fills the open variables until the group counts come right. Finally, open
 * values of unknown size take no object, and each By Position variable gets its group's data type.
 */
#include "core/recovery/meter_recovery.h"

#include "core/common/text_codec.h"
#include "core/mbus_network/value_lists.h"

#include <algorithm>
#include <string>

namespace tessaril::compiler {
namespace {

constexpr std::string_view kNodeStatePrefix = "NS_";
constexpr std::string_view kIdentPrefix = "IN_";
// walk_objects takes the groups in this order, each one across all meters before the next.
constexpr ObjectGroup kGroups[] = {ObjectGroup::AnalogInput, ObjectGroup::DateTime, ObjectGroup::PositiveInteger,
                                   ObjectGroup::CharacterString};

using Sizes = std::vector<std::optional<std::uint32_t>>;

std::size_t index_of(ObjectGroup group)
{
    // Gives the slot in the per-group arrays: the enum value minus 1.
    return static_cast<std::size_t>(group) - 1;
}

std::string meter_place(std::size_t meter, std::size_t variable)
{
    // Meters and variables are numbered from 1 in messages.
    return "variable " + std::to_string(variable + 1) + " of node record " + std::to_string(meter + 1);
}

// Each variable's data bytes as the next value's data offset tells them; nothing
// for the last value, which has none after it.
std::vector<Sizes> data_sizes(const std::vector<RecoveredMeter>& meters)
{
    std::vector<Sizes> sizes;
    for (std::size_t i = 0; i < meters.size(); ++i) {
        const auto& offsets = meters[i].data_offsets;
        Sizes meter_sizes;
        for (std::size_t k = 0; k < offsets.size(); ++k) {
            std::optional<std::uint32_t> next;
            // Offsets of 100, 104 and 112, with the next meter's node state at 120, give sizes of
            // 4, 8 and 8 bytes. The last value of the last meter gets no size.
            if (k + 1 < offsets.size())
                next = offsets[k + 1];
            else if (i + 1 < meters.size())
                next = meters[i + 1].node_state_offset;
            // Offsets that go backwards are refused before the unsigned subtraction could wrap.
            if (next && *next < offsets[k])
                throw ImageFault("the data offsets of " + meter_place(i, k) + " and the next value go backwards");
            meter_sizes.push_back(next ? std::optional(*next - offsets[k]) : std::nullopt);
        }
        sizes.push_back(std::move(meter_sizes));
    }
    return sizes;
}

// The group the records decide alone; nothing for a "By Position" variable of 4
// bytes, or of unknown size, whose BACnet data type only the object table shows.
std::optional<ObjectGroup> group_from_records(const TVariabile& v, const TNodo& node, std::optional<std::uint32_t> size,
                                              ImageGeneration generation, std::size_t meter, std::size_t variable)
{
    std::optional<ObjectGroup> group;
    // Variable-length and By Type variables get their group from the record alone. By Position
    // variables are settled only by size: 0 bytes means no object, and 8 bytes means a date-time.
    if (v.Dimension == kDimensionVariableLength || node.Var_List_Type == kByType)
        group = classify_variable(v, node, generation);
    else if (size == 0u)
        group = ObjectGroup::None;
    else if (size == 8u)
        group = ObjectGroup::DateTime;
    const auto length = static_cast<std::uint8_t>(v.Length);
    // A known size must equal the decided group's data size, or be 4 when the group is still open;
    // a 6-byte value with no group is refused.
    if (size && ((group && data_size(*group, length) != *size) || (!group && *size != 4)))
        throw ImageFault("the data offsets give " + meter_place(meter, variable) + " " + std::to_string(*size)
                         + " bytes, which its record does not explain");
    return group;
}

// The records of each group, taken in order as the meters claim them.
class ObjectWalk {
public:
    ObjectWalk(const std::vector<ObjectRecord>& records, const GroupCounts& counts) : records_(records)
    {
        // The groups lie back to back in counts order: counts of 3, 1, 2 and 0 give the record
        // ranges 0-3, 3-4, 4-6 and 6-6.
        std::size_t start = 0;
        for (std::size_t g = 0; g < counts.size(); ++g) {
            next_[g] = start;
            start += counts[g];
            end_[g] = start;
        }
        // More counted objects than records is refused; fewer counted objects leaves the trailing
        // records outside every range.
        if (start > records.size())
            throw ImageFault("the group counts name " + std::to_string(start) + " objects, and the object table holds "
                             + std::to_string(records.size()));
    }

    bool next_is(ObjectGroup group, std::uint32_t offset, std::uint32_t size) const
    {
        const auto g = index_of(group);
        // A record matches only at exactly this data offset and this size.
        return next_[g] < end_[g] && records_[next_[g]].data_offset == offset && records_[next_[g]].size == size;
    }

    // The next record of `group`, which must be the object at `offset` of `size`
    // bytes; `what` names that object when it is not.
    template <typename What>
    const ObjectRecord& take(ObjectGroup group, std::uint32_t offset, std::uint32_t size, What what)
    {
        if (!next_is(group, offset, size))
            throw ImageFault("object record " + std::to_string(next_[index_of(group)] + 1) + " is not the object of "
                             + what() + " (data offset " + std::to_string(offset) + ", " + std::to_string(size)
                             + " bytes)");
        // Each take advances the group's cursor, so records are claimed strictly in table order.
        return records_[next_[index_of(group)]++];
    }

    // The records of `group` no meter claimed.
    std::vector<ObjectRecord> rest(ObjectGroup group) const
    {
        const auto g = index_of(group);
        return {records_.begin() + static_cast<std::ptrdiff_t>(next_[g]),
                records_.begin() + static_cast<std::ptrdiff_t>(end_[g])};
    }

private:
    // The records are held by reference, so the vector must outlive the walk.
    const std::vector<ObjectRecord>& records_;
    std::array<std::size_t, kGroupCount> next_{};
    std::array<std::size_t, kGroupCount> end_{};
};

void describe_node(RecoveredMeter& m, const ObjectRecord& record, std::string_view prefix, std::size_t meter)
{
    // The name must start with the prefix; the rest, converted with low_bytes_to_utf8, becomes the
    // node's description.
    if (!std::string_view(record.name).starts_with(prefix))
        throw ImageFault("the object of node record " + std::to_string(meter + 1) + " is named \""
                         + low_bytes_to_utf8(record.name) + "\", not " + std::string(prefix) + "...");
    m.node.Description = low_bytes_to_utf8(record.name.substr(prefix.size()));
    m.described = true;
}

void describe_variable(RecoveredMeter& m, std::size_t k, const ObjectRecord& record)
{
    auto& variable = m.node.Var_List[k];
    variable.Description = low_bytes_to_utf8(record.name);
    variable.BACnet_EngUnit = record.unit;
    m.variables_described[k] = true;
}

// Takes the records of group `group` that meter `i` owns.
void walk_meter(std::vector<RecoveredMeter>& meters, std::size_t i, const Sizes& sizes, ObjectGroup group,
                ObjectWalk& walk)
{
    auto& m = meters[i];
    // The message is built only if take fails.
    const auto owner = [i](const char* what) {
        return [i, what] { return std::string(what) + " of node record " + std::to_string(i + 1); };
    };
    // Within each group, a meter's node state object comes before its identification number
    // object, and both come before its variables.
    if (group_of(node_state_object_kind(m.node)) == group)
        describe_node(m, walk.take(group, m.node_state_offset, 4, owner("the node state")), kNodeStatePrefix, i);
    if (group_of(ident_number_object_kind(m.node)) == group)
        describe_node(m, walk.take(group, m.ident_offset, 4, owner("the identification number")), kIdentPrefix, i);
    for (std::size_t k = 0; k < m.groups.size(); ++k) {
        auto& known = m.groups[k];
        const auto size = data_size(group, static_cast<std::uint8_t>(m.node.Var_List[k].Length));
        const auto offset = m.data_offsets[k];
        // A character string is never guessed for an open variable, and a known size must equal
        // the group's data size.
        const bool candidate = group != ObjectGroup::CharacterString && (!sizes[k] || *sizes[k] == size);
        // An open variable takes the first group, in kGroups order, whose next record sits at its
        // offset with its size.
        if (!known && candidate && walk.next_is(group, offset, size))
            known = group;
        if (known == group)
            describe_variable(m, k, walk.take(group, offset, size, [i, k] { return meter_place(i, k); }));
    }
}

// When the objects of meters without records follow, the last value of the
// given meters may have taken the object their data starts with: that object
// then lies before the end of the given meters' data. It is given back, and the
// value, whose size nothing else tells, takes no object.
void give_back_first_object(std::vector<RecoveredMeter>& meters, const std::vector<Sizes>& sizes,
                            std::vector<UnownedObject>& unowned)
{
    // Only a last value of unknown size, in a decided group, can have taken an object, and only
    // when unowned objects exist.
    if (meters.empty() || meters.back().groups.empty() || sizes.back().back() || unowned.empty()
        || !meters.back().groups.back())
        return;
    auto& m = meters.back();
    const auto k = m.groups.size() - 1;
    const auto group = *m.groups[k];
    auto& v = m.node.Var_List[k];
    const auto size = data_size(group, static_cast<std::uint8_t>(v.Length));
    const bool overlapped = std::ranges::any_of(unowned, [&](const UnownedObject& o) {
        // A 4-byte value at offset 300 overlaps when some unowned object starts below 304.
        return o.record.data_offset < m.data_offsets[k] + size;
    });
    // By Type, variable-length and no-object values keep what they took.
    if (group == ObjectGroup::None || v.Dimension == kDimensionVariableLength || m.node.Var_List_Type == kByType
        || !overlapped)
        return;
    // The object is rebuilt from what the value took, with its description turned back into low
    // bytes. The value is then reset so that it carries no object.
    unowned.push_back({group, {m.data_offsets[k], v.BACnet_EngUnit, size, false, utf8_to_low_bytes(v.Description)}});
    m.groups[k] = ObjectGroup::None;
    v.Description.clear();
    v.BACnet_EngUnit = TVariabile{}.BACnet_EngUnit;
    m.variables_described[k] = false;
}

std::vector<UnownedObject> walk_objects(std::vector<RecoveredMeter>& meters, const std::vector<Sizes>& sizes,
                                        const ObjectSource& source)
{
    // This is called only when the source has records.
    ObjectWalk walk(*source.records, source.counts);
    std::vector<UnownedObject> unowned;
    for (const auto group : kGroups) {
        for (std::size_t i = 0; i < meters.size(); ++i)
            walk_meter(meters, i, sizes[i], group, walk);
        for (auto& record : walk.rest(group)) {
            // A leftover record is an error unless unrecorded meters follow; in that case it is
            // kept with its group.
            if (!source.unrecorded_meters_follow)
                throw ImageFault("object \"" + low_bytes_to_utf8(record.name) + "\" belongs to no node record");
            unowned.push_back({group, std::move(record)});
        }
    }
    // This runs after all groups, because only then is the unowned list complete.
    give_back_first_object(meters, sizes, unowned);
    return unowned;
}

// Without an object table the group counts decide: the "By Position" variables
// whose group the records leave open are shared out so the counts come right.
void share_out_by_counts(std::vector<RecoveredMeter>& meters, const std::vector<Sizes>& sizes, GroupCounts remaining)
{
    const auto count_down = [&remaining](ObjectGroup group) {
        // The test comes before the decrement, so a count that is already 0 is refused.
        if (group != ObjectGroup::None && remaining[index_of(group)]-- == 0)
            throw ImageFault("the meters have more objects than the group counts say");
    };
    for (auto& m : meters) {
        // First, every object already decided is subtracted from the counts.
        if (const auto group = group_of(node_state_object_kind(m.node)); group != ObjectGroup::None)
            count_down(group);
        if (const auto group = group_of(ident_number_object_kind(m.node)); group != ObjectGroup::None)
            count_down(group);
        for (const auto& group : m.groups)
            if (group)
                count_down(*group);
    }
    for (std::size_t i = 0; i < meters.size(); ++i)
        for (std::size_t k = 0; k < meters[i].groups.size(); ++k) {
            auto& group = meters[i].groups[k];
            if (group)
                continue;
            // Open variables are filled in this order of preference. Each one takes a group only
            // while that group's count is left and its known size fits, and it gets no object if
            // none fits. An open value of unknown size takes a date-time while any date-time count
            // is left.
            const ObjectGroup order[] = {ObjectGroup::DateTime, ObjectGroup::AnalogInput, ObjectGroup::PositiveInteger};
            group = ObjectGroup::None;
            for (const auto candidate : order)
                if (remaining[index_of(candidate)] > 0 && (!sizes[i][k] || data_size(candidate, 0) == *sizes[i][k])) {
                    group = candidate;
                    --remaining[index_of(candidate)];
                    break;
                }
        }
    // Counts left over after every variable is placed mean the image names objects that no meter
    // has.
    if (std::ranges::any_of(remaining, [](std::uint32_t r) { return r != 0; }))
        throw ImageFault("the group counts name more objects than the meters have");
}

// The BACnet data type that puts a "By Position" variable in its group.
std::uint8_t data_type_of(ObjectGroup group)
{
    // CharacterString and None both map to the string type.
    switch (group) {
    case ObjectGroup::AnalogInput: return kDataTypeAnalogInput;
    case ObjectGroup::DateTime: return kDataTypeDateTime;
    case ObjectGroup::PositiveInteger: return kDataTypePositiveInteger;
    case ObjectGroup::CharacterString:
    case ObjectGroup::None: return kDataTypeString;
    }
    return kDataTypeString;
}

} // namespace

RecoveredMeter recovered_meter(const TMBus_Nodo& meter)
{
    // groups and variables_described start with one empty entry per variable, which
    // resolve_objects fills.
    RecoveredMeter m;
    m.node = network_node_of(meter);
    m.node_state_offset = meter.Offsets.Add_NS;
    m.ident_offset = meter.Offsets.Add_IN;
    for (const auto& v : meter.Vars)
        m.data_offsets.push_back(v.data_offset);
    m.groups.resize(meter.Vars.size());
    m.variables_described.resize(meter.Vars.size());
    return m;
}

std::vector<UnownedObject> resolve_objects(std::vector<RecoveredMeter>& meters, const ObjectSource& source)
{
    const auto sizes = data_sizes(meters);
    // The first pass records what the records settle alone, checked against the sizes.
    for (std::size_t i = 0; i < meters.size(); ++i)
        for (std::size_t k = 0; k < meters[i].groups.size(); ++k)
            meters[i].groups[k] = group_from_records(meters[i].node.Var_List[k], meters[i].node, sizes[i][k],
                                                     source.generation, i, k);
    std::vector<UnownedObject> unowned;
    if (source.records)
        unowned = walk_objects(meters, sizes, source);
    else
        share_out_by_counts(meters, sizes, source.counts);
    for (std::size_t i = 0; i < meters.size(); ++i) {
        auto& m = meters[i];
        for (std::size_t k = 0; k < m.groups.size(); ++k) {
            if (!m.groups[k]) {
                // An open value with a known size has data that no object explains, so it is
                // refused; an open value of unknown size takes no object.
                if (sizes[i][k])
                    throw ImageFault("no object record is the object of " + meter_place(i, k));
                m.groups[k] = ObjectGroup::None;
            }
            // By Type variables keep their stored data type; the others get the type their group
            // implies.
            if (m.node.Var_List_Type != kByType)
                m.node.Var_List[k].BACnet_DataType = data_type_of(*m.groups[k]);
        }
    }
    return unowned;
}

} // namespace tessaril::compiler
