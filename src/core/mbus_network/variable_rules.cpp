#include "core/mbus_network/variable_rules.h"

#include "core/common/integer_text.h"
#include "core/mbus_network/value_lists.h"

namespace tessaril {
namespace {

// True when `text` is an integer from `low` to `high`.
bool in_range(const std::string& text, std::int64_t low, std::int64_t high)
{
    const auto value = parse_int64(text);
    return value && *value >= low && *value <= high;
}

// The post-operation checks; only called when a post operation is chosen.
std::optional<int> check_post_operation(const VariablePageInput& page)
{
    if (page.by_position) {
        if (page.bacnet_data_type != kDataTypeAnalogInput)
            return 333;
        return std::nullopt;
    }
    if (page.type_of_data >= kTypeTimePoint)
        return 334;
    if (page.type_of_data == kTypeInVife && !Check_VIFE_PostOpe(page.vife))
        return 335;
    return std::nullopt;
}

} // namespace

bool Check_VIFE_PostOpe(std::int32_t vife)
{
    return vife == 38 || vife == 39 || (vife >= 51 && vife <= 69);
}

std::optional<int> Controllo_Dati_New_Var(const VariablePageInput& page)
{
    if (!in_range(page.storage_text, 0, 0xFFFFFFFF))
        return 327;
    if (!in_range(page.tariff_text, 0, 0xFFFFF))
        return 328;
    if (page.dimension == kDimensionVariableLength && !in_range(page.length_text, 0, 191))
        return 329;
    if (!in_range(page.position_text, 1, 100))
        return 330;
    if (!in_range(page.unit_text, 0, 65535))
        return 331;
    if (page.by_position && page.bacnet_data_type == kDataTypeString
        && page.dimension != kDimensionVariableLength)
        return 332;
    if (page.post_operation != kPostOperationNone)
        return check_post_operation(page);
    return std::nullopt;
}

} // namespace tessaril
