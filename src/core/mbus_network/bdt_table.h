#pragma once
// The ten-row broadcast distribution table as its dialog edits it: loading,
// the row operations (insert, delete, copy, paste), the checks and the save.
// Rows are numbered 1 to 10, as the table shows them; an operation on any other
// number does nothing.

#include "core/mbus_network/bdt_file.h"
#include "core/mbus_network/bdt_rules.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaril {

// Catalogue messages of the row operations.
inline constexpr int kBdtRowAlreadyUsed = 1041; // question: overwrite a used row?
inline constexpr int kBdtBadCopy = 1042;        // the clipboard does not hold one row
inline constexpr int kBdtNothingCopied = 1043;  // paste before any copy

// The application's row clipboard: the texts of one copied row.
using RowClipboard = std::vector<std::string>;

// Asks a Yes/No question given by its catalogue message; true for Yes.
using ConfirmQuestion = std::function<bool(int message)>;

class BdtTable {
public:
    BdtTable();

    // Every row reset (in force, all else empty) and nothing copied.
    void reset();

    // Resets, then fills the rows from `file` (a missing or malformed file leaves them reset).
    void load(const std::filesystem::path& file);

    // The same from the document text.
    void load_text(std::string_view xml);

    // The ten rows, row 1 first.
    const BdtRows& rows() const { return rows_; }

    // Row `number` (1 to 10) for reading or editing its cells; throws std::out_of_range otherwise.
    const BdtRow& row(std::size_t number) const;
    BdtRow& row(std::size_t number);

    // Moves the rows from `number` to 9 down by one (row 10 is lost) and empties row `number`.
    void insert_row(std::size_t number);

    // Moves the rows below `number` up by one and empties row 10. Ask the delete
    // question (bdt_delete_question_text) first.
    void delete_row(std::size_t number);

    // Puts the five texts of row `number` into `clipboard` and allows a paste.
    void copy_row(std::size_t number, RowClipboard& clipboard);

    // Pastes `clipboard` onto row `number`. Refuses with 1043 when nothing was copied
    // since the table was loaded and with 1042 when the clipboard is not one row; asks
    // 1041 when the row already holds an address, mask, port or mnemonic, and a No
    // leaves it. Returns the refusal message, or nothing.
    [[nodiscard]] std::optional<int> paste_row(std::size_t number, const RowClipboard& clipboard,
                                               const ConfirmQuestion& confirm);

    // Whether a row was copied since the table was loaded.
    bool Do_Copy() const { return do_copy_; }

    // The first refused row, or nothing (see Controllo_dati in bdt_rules.h).
    [[nodiscard]] std::optional<BdtError> Controllo_dati() const;

    // Writes the table to `file`: rows up to the first blank IP address.
    [[nodiscard]] std::expected<void, std::string> save(const std::filesystem::path& file) const;

private:
    void fill(const BdtEntries& entries);
    static bool valid(std::size_t number);
    static std::size_t index(std::size_t number);

    BdtRows rows_;
    bool do_copy_ = false;
};

} // namespace tessaril
