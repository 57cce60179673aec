/*
 * Compares a converter's reading with the objects its configuration expects and turns each
 * resulting row status into a catalogue message or a fixed key. compare_device indexes the read
 * objects by id and walks the expected objects in configuration order, marking each one Missing or
 * judging it with status_of. It then appends the read objects no expected one claimed, as Extra.
 * The status lookups share one table, and present_value_text formats a value for display.
 */
#include "core/bacnet/device_comparison.h"

#include "core/bacnet/bacnet_numbers.h"
#include "core/bacnet/check_messages.h"
#include "core/mbus_network/unit_catalogue.h"

#include <algorithm>
#include <map>

namespace tessaril::bacnet {
namespace {

struct StatusRow {
    RowStatus status;
    int message;
    std::string_view key;
};

// row_of dereferences its search result unchecked, so each RowStatus must have a row here.
constexpr StatusRow kStatuses[] = {
    {RowStatus::Matches, kMsgMatches, "matches"},
    {RowStatus::Missing, kMsgMissing, "missing"},
    {RowStatus::Extra, kMsgExtra, "extra"},
    {RowStatus::NameDiffers, kMsgNameDiffers, "name_differs"},
    {RowStatus::UnitDiffers, kMsgUnitDiffers, "unit_differs"},
    {RowStatus::NameAndUnitDiffer, kMsgNameAndUnitDiffer, "name_and_unit_differ"},
};

const StatusRow& row_of(RowStatus status)
{
    return *std::ranges::find(kStatuses, status, &StatusRow::status);
}

RowStatus status_of(const ExpectedObject& expected, const ObjectReading& read)
{
    // A name the device did not give is empty, so it differs from every expected name, even "".
    const bool name_differs = read.name != expected.name;
    // Units count only for types that have_units; a reading with no units then differs from any
    // expected unit, 0 included.
    const bool unit_differs = has_units(expected.id.type) && read.units != expected.unit;
    if (name_differs && unit_differs)
        return RowStatus::NameAndUnitDiffer;
    if (name_differs)
        return RowStatus::NameDiffers;
    return unit_differs ? RowStatus::UnitDiffers : RowStatus::Matches;
}

} // namespace

std::size_t CheckReport::differing() const
{
    return static_cast<std::size_t>(
        std::ranges::count_if(rows, [](const ReportRow& row) { return row.status != RowStatus::Matches; }));
}

CheckReport compare_device(const ExpectedDevice& expected, const DeviceReading& read)
{
    CheckReport report{expected.instance, expected.name, read.name, {}};
    // If the device lists an id twice, emplace keeps the first reading for matching.
    std::map<ObjectId, const ObjectReading*> found;
    for (const auto& object : read.objects)
        found.emplace(object.id, &object);
    for (const auto& object : expected.objects) {
        const auto at = found.find(object.id);
        if (at == found.end()) {
            report.rows.push_back({object.id, object, std::nullopt, RowStatus::Missing});
            continue;
        }
        report.rows.push_back({object.id, object, *at->second, status_of(object, *at->second)});
        // Erasing the match leaves only unclaimed ids in the map. A second expected object with
        // the same id is then reported Missing.
        found.erase(at);
    }
    // Extra rows follow the device's object-list order, not the map's id order.
    for (const auto& object : read.objects)
        if (found.contains(object.id))
            report.rows.push_back({object.id, std::nullopt, object, RowStatus::Extra});
    return report;
}

int status_message(RowStatus status)
{
    return row_of(status).message;
}

std::string_view status_key(RowStatus status)
{
    return row_of(status).key;
}

std::string present_value_text(const ObjectReading& read)
{
    std::string text = values_text(read.present_value);
    // An empty value text gets no unit, so a missing value never shows up as a bare unit name.
    if (!text.empty() && has_units(read.id.type) && read.units)
        text.append(" ").append(Desc_Unit(static_cast<std::int32_t>(*read.units)));
    return text;
}

} // namespace tessaril::bacnet
