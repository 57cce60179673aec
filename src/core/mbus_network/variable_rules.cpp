/*
 * Checks the variable page and, only when every check passes, writes the page's values into the
 * given variable. Checks run in a fixed order, and the message number of the first failure is
 * returned. On failure nothing is written. Post-operation checks depend on layout: "By Position"
 * pages test the BACnet data type, other pages test the type of data and the VIFE.
 */
#include "core/mbus_network/variable_rules.h"

#include "core/common/integer_text.h"
#include "core/mbus_network/editor_messages.h"
#include "core/mbus_network/value_lists.h"

#include <optional>

namespace tessaril {
namespace {

// The value of `text` when it is an integer from `low` to `high`.
std::optional<std::int64_t> in_range(const std::string& text, std::int64_t low, std::int64_t high)
{
    // Parsed as 64-bit, so the storage bound 0xFFFFFFFF fits without overflow.
    const auto value = parse_int64(text);
    if (value && *value >= low && *value <= high)
        return value;
    return std::nullopt;
}

// The post-operation checks; only called when a post operation is chosen.
std::optional<int> check_post_operation(const VariablePageInput& page)
{
    // On "By Position" pages the type of data is not considered; only an analog-input data type
    // may carry a post operation.
    if (page.by_position) {
        if (page.bacnet_data_type != kDataTypeAnalogInput)
            return kMsgPostOperationForDataType;
        return std::nullopt;
    }
    // Type-of-data positions from "Time Point" (20) onward refuse any post operation.
    if (page.type_of_data >= kTypeTimePoint)
        return kMsgPostOperationForTypeOfData;
    if (page.type_of_data == kTypeInVife && !Check_VIFE_PostOpe(page.vife))
        return kMsgPostOperationForVife;
    return std::nullopt;
}

} // namespace

bool Check_VIFE_PostOpe(std::int32_t vife)
{
    return vife == 38 || vife == 39 || (vife >= 51 && vife <= 69);
}

std::expected<TVariabile, int> Controllo_Dati_New_Var(const VariablePageInput& page, TVariabile variable)
{
    const auto storage = in_range(page.storage_text, 0, 0xFFFFFFFF);
    if (!storage)
        return std::unexpected(kMsgBadStorageNumber);
    const auto tariff = in_range(page.tariff_text, 0, 0xFFFFF);
    if (!tariff)
        return std::unexpected(kMsgBadTariff);
    // Length is range-checked only for "Variable Length"; for other dimensions any text passes
    // here.
    if (page.dimension == kDimensionVariableLength && !in_range(page.length_text, 0, 191))
        return std::unexpected(kMsgBadLength);
    const auto position = in_range(page.position_text, 1, 100);
    if (!position)
        return std::unexpected(kMsgBadPosition);
    const auto unit = in_range(page.unit_text, 0, 65535);
    if (!unit)
        return std::unexpected(kMsgBadEngUnit);
    // The string rule applies only to "By Position" pages, because other pages do not show the
    // data type.
    if (page.by_position && page.bacnet_data_type == kDataTypeString
        && page.dimension != kDimensionVariableLength)
        return std::unexpected(kMsgStringNeedsVariableLength);
    if (page.post_operation != kPostOperationNone)
        if (const auto refused = check_post_operation(page))
            return std::unexpected(*refused);

    // Fields are written only after every check has passed, so a refused page leaves the caller's
    // variable unchanged.
    variable.Enable = page.enable;
    variable.Description = page.description;
    variable.Type_Of_Data = page.type_of_data;
    variable.Function_Field = page.function_field;
    variable.Dimension = page.dimension;
    variable.Unita = page.unita;
    variable.Storage_Number = static_cast<std::uint32_t>(*storage);
    variable.Tariff = static_cast<std::int32_t>(*tariff);
    variable.VIFE = static_cast<std::uint8_t>(page.vife);
    variable.BCDtoINT = page.bcd_to_int;
    // Because length was not checked for fixed dimensions, a typed "500" is stored as 500 there.
    variable.Length = int32_or(page.length_text, 0);
    variable.VIF_ASCII = page.vif_ascii;
    variable.Position = static_cast<std::uint8_t>(*position);
    variable.BACnet_EngUnit = static_cast<std::uint16_t>(*unit);
    variable.BACnet_DataType = static_cast<std::uint8_t>(page.bacnet_data_type);
    variable.Post_Operation = static_cast<std::uint8_t>(page.post_operation);
    return variable;
}

} // namespace tessaril
