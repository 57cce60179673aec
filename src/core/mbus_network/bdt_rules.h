#pragma once
// The checks the broadcast table runs on OK, and the texts of its messages.

#include "core/mbus_network/bdt_row.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessaril {

// Catalogue messages of the broadcast table.
inline constexpr int kBdtErrorRowPrefix = 2125;      // "Error row "
inline constexpr int kBdtBadIpAddress = 2126;        // "!! IP Address must be a valid ..."
inline constexpr int kBdtBadSubNetMask = 2127;       // "!! SubNet Mask must be a valid Mask ..."
inline constexpr int kBdtBadPort = 2128;             // "!! Port must be between 0 and 65535"
inline constexpr int kBdtDeleteRowQuestion = 2129;   // "Are you sure to delete the Row number "

// The refusal of an empty row with a row in use below it: the table is saved only up
// to its first empty IP Address, so the rows below would be lost.
inline constexpr int kBdtEmptyRowBeforeUsed = 2553;

// A refused row: its number (1 to 10) and the message that follows "Error row " + number.
struct BdtError {
    std::size_t row;
    int message;

    bool operator==(const BdtError&) const = default;
};

// The catalogue text of message N.
using CatalogueLookup = std::function<std::string(int)>;

// The first refused row of the table, or nothing. Only rows in force with a non-blank
// IP address are checked: address, then mask, then port. When they all pass, the
// first row with an empty IP address is refused if a row below it holds data.
[[nodiscard]] std::optional<BdtError> Controllo_dati(std::span<const BdtRow> rows);

// Every refused value of the table, row by row in the same order, then the empty row.
[[nodiscard]] std::vector<BdtError> bdt_failures(std::span<const BdtRow> rows);

// The error box text: "Error row " + row number + the row's message.
[[nodiscard]] std::string bdt_error_text(const BdtError& error, const CatalogueLookup& lookup);

// The question asked before deleting row `row`.
[[nodiscard]] std::string bdt_delete_question_text(std::size_t row, const CatalogueLookup& lookup);

} // namespace tessaril
