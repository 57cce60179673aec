/*
 * Builds the BACnet object table: fixed-size records in a set number of slots, followed by a name
 * pool. for_each_object fixes the one table order: groups 1 to 4, each over the wired and then the
 * wireless meters, then the command objects. build_object_table fills records in that order, and
 * object_record_count, name_pool_bytes and zero_byte_names walk the same order so that sizing and
 * checks agree with what is built. ObjectTable::add writes one record per object and appends its
 * prefixed name, cut to the name limit and followed by a zero byte, to the pool.
 */
#include "core/compiler/object_table.h"

#include "core/bank_image/image_field.h"
#include "core/common/published_text.h"
#include "core/common/text_codec.h"
#include "core/mbus_network/default_eng_unit.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace tessaril::compiler {
namespace {

// One object as the table walk produces it; its name is `prefix` then `name`.
struct ObjectEntry {
    ObjectGroup group; // None for the device command objects
    std::uint32_t data_offset;
    std::uint16_t unit;
    std::uint32_t size;
    std::string_view prefix;
    std::string_view name;
    const TMBus_Nodo* meter = nullptr; // none for the device command objects
    std::string_view description = {}; // `name` as the user wrote it (UTF-8)

    // Repeats the cut ObjectTable::add applies, so name_pool_bytes counts exactly what add stores.
    std::size_t stored_length(std::size_t limit) const { return std::min(prefix.size() + name.size(), limit); }
};

// Calls `visit` with every object of `model` in table order: group 1 to 4, each
// over all meters, then the device command objects.
template <typename Visit>
void for_each_object(const MeterModel& model, const CommandNames& commands, Visit visit)
{
    const auto meter_objects = [&](const TMBus_Nodo& m, ObjectGroup group) {
        // Within a group, a meter's "NS_" and "IN_" objects precede its variables; both take 4
        // bytes and no units.
        if (m.node_state_group == group)
            visit(ObjectEntry{group, m.Offsets.Add_NS, kNoUnits, 4, "NS_", m.Name, &m, m.Desc});
        if (m.ident_group == group)
            visit(ObjectEntry{group, m.Offsets.Add_IN, kNoUnits, 4, "IN_", m.Name, &m, m.Desc});
        for (const auto& v : m.Vars)
            if (v.group == group)
                visit(ObjectEntry{group, v.data_offset, v.BACnet_EngUnit, v.data_size, "", v.Name, &m, v.Desc});
    };
    // This loop order sets both the record order and the group_counts index of each group.
    for (const auto group : {ObjectGroup::AnalogInput, ObjectGroup::DateTime, ObjectGroup::PositiveInteger,
                             ObjectGroup::CharacterString}) {
        for (const auto& m : model.wired)
            meter_objects(m, group);
        for (const auto& m : model.wireless)
            meter_objects(m, group);
    }
    for (const auto& name : commands)
        visit(ObjectEntry{ObjectGroup::None, 0, kNoUnits, 4, "", name});
}

} // namespace

ObjectTableShape object_region_shape(std::uint32_t region_address, bool long_names)
{
    // The pool starts right after the last slot, at region_address + slots × kObjectRecordSize.
    const std::size_t slots = long_names ? kObjectSlotsLongNames : kObjectSlotsShortNames;
    return {slots, long_names ? kLongNameLimit : kShortNameLimit,
            static_cast<std::uint32_t>(region_address + slots * kObjectRecordSize)};
}

ObjectTable::ObjectTable(const ObjectTableShape& shape)
    : shape_(shape), records_(shape.slots * kObjectRecordSize), pool_(kNamePoolLength)
{
}

void ObjectTable::add(ObjectGroup group, std::uint32_t data_offset, std::uint16_t unit,
                      std::uint32_t size, std::string_view prefix, std::string_view name)
{
    if (count_ == shape_.slots)
        throw std::length_error("object table full");
    const std::size_t record = count_ * kObjectRecordSize;
    // For example, prefix "NS_" and name "Meter" with a limit of 6 store "NS_Met".
    const std::size_t length = std::min(prefix.size() + name.size(), shape_.name_limit);
    std::uint32_t name_address = shape_.pool_address;
    // An empty name stores nothing, and its record points at the start of the pool.
    if (length != 0) {
        // The +1 reserves the zero byte after the name; the pool is already zero, so it is skipped
        // over rather than written.
        if (pool_used_ + length + 1 > pool_.size())
            throw std::length_error("name pool full");
        name_address += static_cast<std::uint32_t>(pool_used_);
        // If the limit is shorter than the prefix, only part of the prefix is stored and nothing
        // of the name.
        const auto from_prefix = std::min(prefix.size(), length);
        auto out = std::copy_n(prefix.begin(), from_prefix, pool_.begin() + pool_used_);
        std::copy_n(name.begin(), length - from_prefix, out);
        pool_used_ += length + 1;
    }
    put(records_, at(object_record::kDataOffset, record), data_offset);
    put(records_, at(object_record::kUnit, record), unit);
    put(records_, at(object_record::kSize, record), size);
    put(records_, at(object_record::kCommandFlag, record), group == ObjectGroup::None ? 1 : 0);
    put(records_, at(object_record::kNameAddress, record), name_address);
    if (group != ObjectGroup::None)
        ++group_counts_[static_cast<int>(group) - 1];
    ++count_;
}

std::uint32_t ObjectTable::objects_in_groups() const
{
    return std::accumulate(group_counts_.begin(), group_counts_.end(), std::uint32_t{0});
}

CommandNames device_command_names(std::int64_t instance, bool long_names)
{
    const std::string n = std::to_string(instance);
    if (long_names)
        return {"Device" + n + "_AppReset_SUBCODE", "Device" + n + "_Address",
                "Device" + n + "_Execute_Command", "Device" + n + "_Reset_Converter"};
    // For instance 7 the short names are "Dev7_ApReS", "Dev7_Addr", "Dev7_ExCom" and "Dev7_ResCo".
    return {"Dev" + n + "_ApReS", "Dev" + n + "_Addr", "Dev" + n + "_ExCom", "Dev" + n + "_ResCo"};
}

CommandNames fixed_command_names()
{
    return {"AppReset_SUBCODE", "Address", "Execute_Command", "Reset_Converter"};
}

ObjectTable build_object_table(const MeterModel& model, const ObjectTableShape& shape,
                               const CommandNames& commands)
{
    ObjectTable table(shape);
    for_each_object(model, commands, [&](const ObjectEntry& o) {
        table.add(o.group, o.data_offset, o.unit, o.size, o.prefix, o.name);
    });
    return table;
}

std::size_t object_record_count(const MeterModel& model)
{
    std::size_t count = 0;
    // Only the number of command objects matters for counting, so the fixed names serve.
    for_each_object(model, fixed_command_names(), [&](const ObjectEntry&) { ++count; });
    return count;
}

std::size_t name_pool_bytes(const MeterModel& model, std::size_t name_limit,
                            const CommandNames& commands)
{
    // The total starts at 1, and each non-empty stored name adds its length plus its zero byte.
    std::size_t bytes = 1;
    for_each_object(model, commands, [&](const ObjectEntry& o) {
        const auto stored = o.stored_length(name_limit);
        bytes += stored == 0 ? 0 : stored + 1;
    });
    return bytes;
}

std::vector<ZeroByteName> zero_byte_names(const MeterModel& model, std::size_t name_limit)
{
    std::vector<ZeroByteName> names;
    for_each_object(model, fixed_command_names(), [&](const ObjectEntry& o) {
        if (!o.meter)
            return;
        // The check uses the UTF-8 description rather than the 8-bit name, cut by utf8_prefix to
        // the name limit. When zero_byte_character reports a character, the meter's description,
        // the cut name and that character are recorded.
        std::string name(o.prefix);
        name += o.description;
        name = utf8_prefix(name, name_limit);
        if (const auto character = zero_byte_character(name))
            names.push_back({o.meter->Desc, std::move(name), *character});
    });
    return names;
}

} // namespace tessaril::compiler
