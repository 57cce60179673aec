/*
 * Rebuilds the M-Bus node list and its notes from the node blocks and object tables handed to
 * recover_network. For the newer images, wired meters come from one block, and wireless ones from
 * a second block paired with a wireless table. resolve_objects then sets groups, descriptions and
 * units, and any objects no meter owns become one extra meter. When an older image is also given,
 * file_order matches its single list against the two newer lists to restore the interleaving, and
 * the wired attributes the newer images lack are copied back. network_of turns the meters into
 * nodes, and network_notes builds the notes from counts over the meters and the NetworkFacts
 * gathered on the way.
 */
#include "core/recovery/network_recovery.h"

#include "core/bank_image/bank_layout.h"
#include "core/common/text_codec.h"
#include "core/compiler/node_block.h"
#include "core/compiler/wireless_table.h"
#include "core/mbus_network/node_reader.h"
#include "core/mbus_network/value_lists.h"
#include "core/recovery/recovery_messages.h"

#include <algorithm>
#include <tuple>

namespace tessaril::compiler {
namespace {

// The description of the meter that objects_only_meter builds; the same text is the second
// argument of its note, so the note names the node the user will see.
constexpr std::string_view kObjectsOnlyMeter = "Wireless meter objects";

// Converts each meter record of the block, in block order, through recovered_meter; an empty block
// gives an empty list.
std::vector<RecoveredMeter> meters_of(const NodeBlockPart& block)
{
    std::vector<RecoveredMeter> meters;
    for (const auto& meter : read_meters(block.place))
        meters.push_back(recovered_meter(meter));
    return meters;
}

// The attributes that only a wired meter's records hold, as the compiler reads a
// node element without them.
void clear_wired_attributes(TNodo& node)
{
    node.Node_ID_Type = 0;
    node.Node_ID_Primary = 0;
    node.Node_ID_Secondary = 0;
    node.Send_SNK = 0;
    node.Reset_App = 0;
    node.Cut_After = kCompilerDefaultCutAfter;
}

// Copies exactly the six fields that clear_wired_attributes resets, so a wireless meter from the
// newer images gets back what the matching older record held.
void copy_wired_attributes(const TNodo& from, TNodo& to)
{
    to.Node_ID_Type = from.Node_ID_Type;
    to.Node_ID_Primary = from.Node_ID_Primary;
    to.Node_ID_Secondary = from.Node_ID_Secondary;
    to.Send_SNK = from.Send_SNK;
    to.Reset_App = from.Reset_App;
    to.Cut_After = from.Cut_After;
}

// The wireless meters of bank3.bin: their records and their table entries.
std::vector<RecoveredMeter> wireless_meters(const NodeBlockPart& block, Bytes table)
{
    auto meters = meters_of(block);
    // Entries are read for exactly as many meters as the block holds and paired by index, so entry
    // i belongs to record i.
    const auto entries = read_wireless_table(table, meters.size());
    for (std::size_t i = 0; i < meters.size(); ++i) {
        const auto& e = entries[i];
        // Every meter here is marked with kWirelessMBusType; manufacturer, address, version,
        // device type and key come from its table entry.
        meters[i].wireless = {kWirelessMBusType, e.ManID, e.Address, e.Version, e.DeviceType, e.KeyEnabled, e.Key};
        // The newer images hold no wired attributes for these meters, so they take the compiler's
        // values for a missing attribute; copy_wired_attributes may later restore them from an
        // older image.
        clear_wired_attributes(meters[i].node);
    }
    return meters;
}

// Whether the older images' meter `legacy` is the newer images' meter `newer`;
// the newer images do not hold the wired attributes of a wireless meter.
bool same_meter(const RecoveredMeter& legacy, const RecoveredMeter& newer)
{
    // A wired meter keeps all its attributes in both generations, so the whole nodes must compare
    // equal.
    if (!newer.wireless.wireless())
        return legacy.node == newer.node;
    // For a wireless meter only the fields both generations keep are compared, plus the variable
    // list, leaving out the attributes that clear_wired_attributes reset.
    const auto& a = legacy.node;
    const auto& b = newer.node;
    return std::tie(a.Node_State, a.Ident_Num, a.BCDtoINT_IN, a.Swap_Ident, a.Var_List_Type, a.NS_VarType)
               == std::tie(b.Node_State, b.Ident_Num, b.BCDtoINT_IN, b.Swap_Ident, b.Var_List_Type, b.NS_VarType)
           && a.Var_List == b.Var_List;
}

// The file order of the meters: the older images hold wired and wireless meters
// in one list, the newer ones each kind apart, so the older list tells how the
// two interleave. Returns, for each place of the older list, the index of the
// newer meter (wired first, then wireless), or nothing when no interleaving fits.
std::optional<std::vector<std::size_t>> file_order(const std::vector<RecoveredMeter>& wired,
                                                   const std::vector<RecoveredMeter>& wireless,
                                                   const std::vector<RecoveredMeter>& legacy)
{
    // The older list must hold every newer meter exactly once, so its length must be the sum of
    // both; otherwise no interleaving exists.
    const std::size_t w = wired.size(), l = wireless.size();
    if (legacy.size() != w + l)
        return std::nullopt;
    // fits[i][j]: the first i + j older meters are the first i wired and j wireless ones.
    std::vector<std::vector<bool>> fits(w + 1, std::vector<bool>(l + 1, false));
    fits[0][0] = true;
    // Filled row by row, so fits[i-1][j] and fits[i][j-1] are known before fits[i][j]; older meter
    // i + j - 1 must equal either the next wired or the next wireless one. Example: wired A,
    // wireless X, older list X then A gives fits[0][1] true through X, then fits[1][1] true
    // through the wired branch with A.
    for (std::size_t i = 0; i <= w; ++i)
        for (std::size_t j = 0; j <= l; ++j)
            if (i + j > 0)
                fits[i][j] = (i > 0 && fits[i - 1][j] && same_meter(legacy[i + j - 1], wired[i - 1]))
                             || (j > 0 && fits[i][j - 1] && same_meter(legacy[i + j - 1], wireless[j - 1]));
    if (!fits[w][l])
        return std::nullopt;
    std::vector<std::size_t> order(w + l);
    // Walks back from the corner, taking the wired meter when that step fits and the wireless one
    // otherwise; since fits[w][l] is true, one of the two always fits. Wireless indices are offset
    // by w because the caller appends them after the wired meters. In the example above, place 1
    // gets index 0 (A) and place 0 gets index 1 (X).
    for (std::size_t i = w, j = l; i + j > 0;) {
        const bool from_wired = i > 0 && fits[i - 1][j] && same_meter(legacy[i + j - 1], wired[i - 1]);
        order[i + j - 1] = from_wired ? i - 1 : w + j - 1;
        (from_wired ? i : j) -= 1;
    }
    return order;
}

// One wireless meter holding, as "By Position" variables, the objects of wireless
// meters whose records the images do not hold, in the order of their data.
RecoveredMeter objects_only_meter(std::vector<UnownedObject> objects)
{
    // Orders by data offset, with zero-size objects before sized ones at the same offset;
    // stable_sort keeps the given order of equal keys, so variables follow their data and
    // data_offsets stays ascending.
    std::ranges::stable_sort(objects, [](const UnownedObject& a, const UnownedObject& b) {
        return std::pair(a.record.data_offset, a.record.size != 0) < std::pair(b.record.data_offset, b.record.size != 0);
    });
    RecoveredMeter m;
    // A wireless, by-position meter with every wired attribute at its compiled default, marked as
    // described so network_of keeps kObjectsOnlyMeter instead of an address.
    m.wireless.mbus_type = kWirelessMBusType;
    clear_wired_attributes(m.node);
    m.node.Var_List_Type = kByPosition;
    m.node.Description = kObjectsOnlyMeter;
    m.described = true;
    for (const auto& [group, record] : objects) {
        TVariabile v;
        v.Description = low_bytes_to_utf8(record.name);
        v.BACnet_EngUnit = record.unit;
        // Character strings get the variable-length dimension and their record size as length;
        // every other group gets dimension 2 and length 0.
        v.Dimension = group == ObjectGroup::CharacterString ? kDimensionVariableLength : 2;
        v.Length = group == ObjectGroup::CharacterString ? static_cast<std::int32_t>(record.size) : 0;
        // Date-time, positive-integer and analog-input groups map to their own data types; any
        // other group, character strings included, gets the string type.
        v.BACnet_DataType = group == ObjectGroup::DateTime          ? kDataTypeDateTime
                            : group == ObjectGroup::PositiveInteger ? kDataTypePositiveInteger
                            : group == ObjectGroup::AnalogInput     ? kDataTypeAnalogInput
                                                                    : kDataTypeString;
        m.node.Var_List.push_back(std::move(v));
        m.groups.emplace_back(group);
        // Each description comes from an object name, so no variable here raises an undescribed
        // note.
        m.variables_described.push_back(true);
        m.data_offsets.push_back(record.data_offset);
    }
    return m;
}

// A node's description when no object name holds it: its address.
std::string address_description(const RecoveredMeter& m)
{
    // Example: a wireless meter at address 42 becomes "Wireless meter 42"; a wired one becomes
    // "Meter " and the address that address_in_use picks from its node.
    if (m.wireless.wireless())
        return "Wireless meter " + std::to_string(m.wireless.address);
    return "Meter " + std::to_string(address_in_use(m.node));
}

} // namespace

namespace {

// What the notes on the network need to know besides the meters.
struct NetworkFacts {
    bool object_names = false;             // an object table was read
    // The images' name length limit, set only when they hold object names; description_notes
    // counts descriptions that reach it.
    std::optional<std::size_t> name_limit = {};
    bool legacy_only = false;              // only an older image held meters
    bool wired_attributes_of_wireless = false; // the older images gave them
    std::size_t objects_only = 0;          // variables of the objects-only meter
    std::optional<RecoveryNote> legacy_unused = {}; // why the older image's meters were not used
    // description_notes dereferences this, so every NetworkFacts passed to network_notes must set
    // it; both builders below do.
    const NetworkSources* sources = nullptr;
};

template <typename Predicate>
std::size_t count_meters(const std::vector<RecoveredMeter>& meters, Predicate predicate)
{
    // count_if gives a signed count that is never negative, so the cast loses nothing.
    return static_cast<std::size_t>(std::ranges::count_if(meters, predicate));
}

template <typename Predicate>
std::size_t count_variables(const std::vector<RecoveredMeter>& meters, Predicate predicate)
{
    // The predicate gets the meter and a variable index, so it can read the parallel vectors
    // groups and variables_described, which must be as long as Var_List.
    std::size_t count = 0;
    for (const auto& m : meters)
        for (std::size_t k = 0; k < m.node.Var_List.size(); ++k)
            count += predicate(m, k) ? 1 : 0;
    return count;
}

void description_notes(const std::vector<RecoveredMeter>& meters, const NetworkFacts& facts,
                       std::vector<RecoveryNote>& notes)
{
    const auto& images = facts.sources->images;
    // Each note is added only for a nonzero count; the message reads as undescribed when an object
    // table was read, and as without names when none was.
    if (const auto n = count_meters(meters, [](const RecoveredMeter& m) { return !m.described; }))
        notes.push_back({facts.object_names ? kNoteNodesUndescribed : kNoteNodesWithoutNames,
                         {std::to_string(n), images}});
    if (const auto n = count_variables(meters, [](const RecoveredMeter& m, std::size_t k) { return !m.variables_described[k]; }))
        notes.push_back({facts.object_names ? kNoteVariablesUndescribed : kNoteVariablesWithoutNames,
                         {std::to_string(n), images}});
    if (!facts.name_limit)
        return;
    const auto limit = *facts.name_limit;
    // Only described entries count: a meter when its UTF-16 length plus 3 equals the limit, a
    // variable when its length equals it. Example: with limit 32, a meter description of 29 units
    // and a variable description of 32 units give 2.
    const auto at_limit = count_meters(meters, [&](const RecoveredMeter& m) {
                              return m.described && utf16_length(m.node.Description) + 3 == limit;
                          })
                          + count_variables(meters, [&](const RecoveredMeter& m, std::size_t k) {
                                return m.variables_described[k] && utf16_length(m.node.Var_List[k].Description) == limit;
                            });
    if (at_limit)
        notes.push_back({kNoteDescriptionsAtTheLimit, {std::to_string(at_limit), std::to_string(limit)}});
}

void data_type_notes(const std::vector<RecoveredMeter>& meters, const NetworkFacts& facts,
                     std::vector<RecoveryNote>& notes)
{
    // Character-string variables, which have the variable-length dimension, and variables of
    // by-type meters are left out of both by-position counts below.
    const auto by_position = [](const RecoveredMeter& m, std::size_t k) {
        return m.node.Var_List_Type != kByType && m.node.Var_List[k].Dimension != kDimensionVariableLength;
    };
    // Every variable of a by-type meter is counted, whatever its group.
    if (const auto n = count_variables(meters, [](const RecoveredMeter& m, std::size_t) { return m.node.Var_List_Type == kByType; }))
        notes.push_back({kNoteDataTypeByType, {std::to_string(n)}});
    if (const auto n = count_variables(meters, [&](const RecoveredMeter& m, std::size_t k) {
            return by_position(m, k) && m.groups[k] == ObjectGroup::None;
        }))
        notes.push_back({kNoteDataTypeWithoutObject, {std::to_string(n)}});
    // Without an object table, any by-position variable in a group other than None or DateTime
    // raises one note, which carries no count.
    if (!facts.object_names && count_variables(meters, [&](const RecoveredMeter& m, std::size_t k) {
            return by_position(m, k) && m.groups[k] != ObjectGroup::None && m.groups[k] != ObjectGroup::DateTime;
        }))
        notes.push_back({kNoteDataTypeByCounts, {}});
}

void address_notes(const std::vector<RecoveredMeter>& meters, std::vector<RecoveryNote>& notes)
{
    const auto polled = [](const RecoveredMeter& m) { return !m.wireless.wireless(); };
    if (const auto n = count_meters(meters, polled))
        notes.push_back({kNoteOtherAddress, {std::to_string(n)}});
}

void wireless_notes(const std::vector<RecoveredMeter>& meters, const NetworkFacts& facts,
                    std::vector<RecoveryNote>& notes)
{
    // When only an older image held meters, every meter was read as wired; this is noted even if
    // no meter is wireless.
    if (facts.legacy_only)
        notes.push_back({kNoteAllWired, {}});
    const auto wireless = count_meters(meters, [](const RecoveredMeter& m) { return m.wireless.wireless(); });
    if (wireless == 0)
        return;
    notes.push_back({kNoteWirelessType, {std::to_string(wireless)}});
    // Any key_enabled value other than 1 counts as keys off.
    if (const auto n = count_meters(meters, [](const RecoveredMeter& m) { return m.wireless.wireless() && m.wireless.key_enabled != 1; }))
        notes.push_back({kNoteKeysOff, {std::to_string(n)}});
    // When no older image restored the wired attributes and the order, both the reset attributes
    // and the wired-then-wireless order are noted.
    if (!facts.wired_attributes_of_wireless) {
        notes.push_back({kNoteWiredAttributesOfWireless, {std::to_string(wireless), std::string(kBank1File)}});
        notes.push_back({kNoteMeterOrder, {}});
    }
    if (facts.objects_only)
        notes.push_back({kNoteObjectsOnlyMeter, {std::to_string(facts.objects_only), std::string(kObjectsOnlyMeter)}});
}

std::vector<RecoveryNote> network_notes(const std::vector<RecoveredMeter>& meters, const NetworkFacts& facts)
{
    // The switched-off note always comes first and the groups follow in a fixed order, so equal
    // inputs give equal note lists.
    std::vector<RecoveryNote> notes{{kNoteSwitchedOff, {}}};
    description_notes(meters, facts, notes);
    data_type_notes(meters, facts, notes);
    address_notes(meters, notes);
    wireless_notes(meters, facts, notes);
    if (facts.legacy_unused)
        notes.push_back(*facts.legacy_unused);
    return notes;
}

RecoveredNetwork network_of(std::vector<RecoveredMeter> meters, const NetworkFacts& facts)
{
    RecoveredNetwork network;
    network.notes = network_notes(meters, facts);
    for (auto& m : meters) {
        // The address text is filled in after the notes were counted from the described flags, so
        // the counts are unaffected; nodes and wireless stay one to one and in the same order.
        if (!m.described)
            m.node.Description = address_description(m);
        network.nodes.push_back(std::move(m.node));
        network.wireless.push_back(m.wireless);
    }
    return network;
}

// The newer images' meters, in file order when an older image shows it.
RecoveredNetwork newer_network(const NetworkSources& sources)
{
    const auto& image = *sources.newer;
    // object_names is set here without looking at image.objects.records, so missing descriptions
    // are worded as undescribed rather than as without names.
    NetworkFacts facts{.object_names = true, .name_limit = image.name_limit, .sources = &sources};
    // in_image wraps each read with the name of the image it concerns; the older image's read is
    // nested under its own name.
    auto [meters, legacy, order] = in_image(image.file_name, [&] {
        auto wired = meters_of(image.wired);
        const auto wireless = image.wireless ? wireless_meters(*image.wireless, *image.wireless_table)
                                             : std::vector<RecoveredMeter>{};
        std::optional<std::vector<RecoveredMeter>> older;
        if (sources.legacy)
            older = in_image(sources.legacy->file_name, [&] { return meters_of(sources.legacy->wired); });
        // An order is fitted only when both an older image and a wireless block exist; without
        // wireless meters the older list is not used for ordering.
        auto fitted = older && image.wireless ? file_order(wired, wireless, *older) : std::nullopt;
        // The wireless meters are appended after the wired ones, which is the layout file_order's
        // indices assume.
        wired.insert(wired.end(), wireless.begin(), wireless.end());
        return std::tuple(std::move(wired), std::move(older), std::move(fitted));
    });
    // Objects are resolved on the wired-then-wireless list before any reordering; the objects that
    // come back unowned become one extra meter at the end.
    auto unowned = in_image(image.file_name, [&] { return resolve_objects(meters, image.objects); });
    if (!unowned.empty()) {
        facts.objects_only = unowned.size();
        meters.push_back(objects_only_meter(std::move(unowned)));
    }
    if (order) {
        std::vector<RecoveredMeter> in_file_order;
        for (std::size_t place = 0; place < order->size(); ++place) {
            in_file_order.push_back(std::move(meters[(*order)[place]]));
            // Place p takes meter order[p] and the older record's wired attributes; for a wired
            // meter, same_meter already found these equal, so nothing changes.
            copy_wired_attributes((*legacy)[place].node, in_file_order.back().node);
        }
        meters = std::move(in_file_order);
        facts.wired_attributes_of_wireless = true;
    } else if (sources.legacy) {
        const auto& legacy_name = sources.legacy->file_name;
        // The note gives the reason the older meters went unused: with a wireless block no
        // interleaving fitted; without one, the older meters were not matched.
        facts.legacy_unused = image.wireless ? RecoveryNote{kNoteOtherMeters, {legacy_name, image.file_name}}
                                             : RecoveryNote{kNoteUnmatchedMeters, {legacy_name, std::string(kBank3File)}};
    }
    return network_of(std::move(meters), facts);
}

RecoveredNetwork legacy_network(const NetworkSources& sources)
{
    const auto& image = *sources.legacy;
    auto meters = in_image(image.file_name, [&] { return meters_of(image.wired); });
    // The unowned objects returned here are dropped; only the groups, descriptions and units set
    // on the meters are kept.
    in_image(image.file_name, [&] { return resolve_objects(meters, image.objects); });
    // Unlike the newer path, object_names here follows whether an object table was read.
    return network_of(std::move(meters), {.object_names = image.objects.records.has_value(),
                                          .name_limit = image.name_limit,
                                          .legacy_only = true,
                                          .sources = &sources});
}

} // namespace

RecoveredNetwork recover_network(const NetworkSources& sources)
{
    // The newer images take precedence, the older one is used alone only when no newer is given,
    // and with neither the network is empty.
    if (sources.newer)
        return newer_network(sources);
    if (sources.legacy)
        return legacy_network(sources);
    return {};
}

} // namespace tessaril::compiler
