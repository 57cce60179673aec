#include "core/mbus_network/default_eng_unit.h"

#include "core/mbus_network/value_lists.h"

namespace tessaril {
namespace {

struct UnitRange {
    std::int32_t first;
    std::int32_t last;
    std::int32_t unit;
};

// By type-of-data position.
constexpr UnitRange kByTypeOfData[] = {
    {0, 0, 18},    // watt-hours
    {1, 1, 16},    // joules
    {2, 2, 80},    // cubic-meters
    {3, 3, 39},    // kilograms
    {6, 6, 47},    // watts
    {8, 8, 135},   // cubic-meters-per-hour
    {9, 9, 165},   // cubic-meters-per-minute
    {10, 10, 85},  // cubic-meters-per-second
    {11, 11, 44},  // kilograms-per-hour
    {12, 13, 62},  // degrees-Celsius
    {14, 14, 63},  // degrees-Kelvin
    {15, 15, 62},  // degrees-Celsius
    {16, 16, 55},  // bars
};

// By VIFE position, for "Type of  Data in VIFE".
constexpr UnitRange kByVife[] = {
    {38, 38, 5},    // volts
    {39, 39, 3},    // amperes
    {51, 51, 146},  // megawatt-hours
    {57, 57, 83},   // us-gallons
    {59, 59, 89},   // us-gallons-per-minute
    {60, 60, 192},  // us-gallons-per-hour
    {61, 61, 49},   // megawatts
    {63, 67, 64},   // degrees-Fahrenheit
    {68, 68, 62},   // degrees-Celsius
    {69, 69, 47},   // watts
    {70, 70, 101},  // per-second
    {71, 71, 100},  // per-minute
};

template <std::size_t N>
std::int32_t look_up(const UnitRange (&table)[N], std::int32_t key)
{
    for (const auto& row : table)
        if (key >= row.first && key <= row.last)
            return row.unit;
    return kNoUnits;
}

} // namespace

std::int32_t Found_BACnet_EngUnits(std::int32_t type_of_data, std::int32_t vife)
{
    if (type_of_data == kTypeInVife)
        return look_up(kByVife, vife);
    return look_up(kByTypeOfData, type_of_data);
}

} // namespace tessaril
