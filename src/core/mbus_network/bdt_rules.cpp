/*
 * Checks the broadcast table rows and builds the texts of its messages. Controllo_dati and
 * bdt_failures both go through run_checks, which looks only at the first ten rows, tests each row
 * in force with an address, then adds the empty-row refusal. The first-only mode returns at the
 * first failure, so the empty-row refusal shows only when every checked row passes.
 */
#include "core/mbus_network/bdt_rules.h"

#include "core/common/dotted_quad.h"
#include "core/common/integer_text.h"

#include <algorithm>

namespace tessaril {
namespace {

bool is_port(const std::string& text)
{
    const auto value = parse_int32(text);
    return value && *value >= 0 && *value <= 65535;
}

// The messages of one checked row, in order: address, mask, port.
std::vector<int> row_failures(const BdtRow& row)
{
    std::vector<int> messages;
    // All three cells are tested, so one row can give up to three messages.
    if (!parse_dotted_quad(row.IP_Address))
        messages.push_back(kBdtBadIpAddress);
    if (!parse_dotted_quad(row.SubNet_Mask))
        messages.push_back(kBdtBadSubNetMask);
    if (!is_port(row.Port))
        messages.push_back(kBdtBadPort);
    return messages;
}

// The number of the first row with an empty IP address when a row below it holds
// data; nothing otherwise.
std::optional<std::size_t> empty_row_before_used(std::span<const BdtRow> rows)
{
    const auto empty = std::ranges::find_if(rows, has_blank_address);
    if (empty == rows.end() || std::none_of(empty + 1, rows.end(), holds_rule_data))
        return std::nullopt;
    // Numbers start at 1: with row 3 blank and row 5 holding a mnemonic, this gives 3. Only rows
    // below count, so the blank row's own mask or port does not.
    return static_cast<std::size_t>(empty - rows.begin()) + 1;
}

std::vector<BdtError> run_checks(std::span<const BdtRow> all_rows, bool first_only)
{
    const auto rows = all_rows.first(std::min(all_rows.size(), kBdtRowCount));
    std::vector<BdtError> errors;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows out of force or without an address are never checked, whatever their other cells
        // hold.
        if (!is_rule_in_force(rows[i]) || has_blank_address(rows[i]))
            continue;
        for (const int message : row_failures(rows[i])) {
            errors.push_back({i + 1, message});
            if (first_only)
                return errors;
        }
    }
    if (const auto empty = empty_row_before_used(rows))
        errors.push_back({*empty, kBdtEmptyRowBeforeUsed});
    return errors;
}

} // namespace

std::optional<BdtError> Controllo_dati(std::span<const BdtRow> rows)
{
    const auto errors = run_checks(rows, true);
    if (errors.empty())
        return std::nullopt;
    return errors.front();
}

std::vector<BdtError> bdt_failures(std::span<const BdtRow> rows)
{
    return run_checks(rows, false);
}

std::string bdt_error_text(const BdtError& error, const CatalogueLookup& lookup)
{
    return lookup(kBdtErrorRowPrefix) + std::to_string(error.row) + lookup(error.message);
}

std::string bdt_delete_question_text(std::size_t row, const CatalogueLookup& lookup)
{
    return lookup(kBdtDeleteRowQuestion) + std::to_string(row);
}

} // namespace tessaril
