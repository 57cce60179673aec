/*
 * Holds the ten broadcast table rows behind the dialog and a flag that allows pasting. Loading
 * resets every row and the flag, then lays the parsed entries over them; the row operations shift
 * rows within the fixed array, and the checks and the save hand the rows to bdt_rules and
 * bdt_file.
 */
#include "core/mbus_network/bdt_table.h"

#include <algorithm>
#include <string>
#include <stdexcept>

namespace tessaril {
namespace {

// One text per cell of a row, as copy_row writes them.
constexpr std::size_t kClipboardTexts = 5;

} // namespace

BdtTable::BdtTable()
{
    reset();
}

void BdtTable::reset()
{
    rows_.fill(reset_bdt_row());
    do_copy_ = false;
}

void BdtTable::fill(const BdtEntries& entries)
{
    // Rows past the last entry or from a non-element node stay reset, and entries past ten are
    // dropped.
    reset();
    for (std::size_t i = 0; i < entries.size() && i < kBdtRowCount; ++i) {
        if (entries[i])
            rows_[i] = *entries[i];
    }
}

void BdtTable::load(const std::filesystem::path& file)
{
    fill(read_bdt_entries(file));
}

void BdtTable::load_text(std::string_view xml)
{
    fill(parse_bdt_entries(xml));
}

bool BdtTable::valid(std::size_t number)
{
    return number >= 1 && number <= kBdtRowCount;
}

std::size_t BdtTable::index(std::size_t number)
{
    if (!valid(number))
        throw std::out_of_range("broadcast table row " + std::to_string(number));
    return number - 1;
}

const BdtRow& BdtTable::row(std::size_t number) const
{
    return rows_[index(number)];
}

BdtRow& BdtTable::row(std::size_t number)
{
    return rows_[index(number)];
}

void BdtTable::insert_row(std::size_t number)
{
    if (!valid(number))
        return;
    // Inserting at 3 moves old rows 3 to 9 to rows 4 to 10; old row 10 is lost.
    std::shift_right(rows_.begin() + static_cast<std::ptrdiff_t>(number - 1), rows_.end(), 1);
    // The new row is a fresh rule, in force like every unused row of the table, so
    // its Enable cell never holds a text that is neither "Y" nor "N".
    rows_[number - 1] = reset_bdt_row();
}

void BdtTable::delete_row(std::size_t number)
{
    if (!valid(number))
        return;
    std::shift_left(rows_.begin() + static_cast<std::ptrdiff_t>(number - 1), rows_.end(), 1);
    // The freed last row is fully empty, Enable included, so it is not in force, unlike a reset
    // row.
    rows_.back() = BdtRow{};
}

void BdtTable::copy_row(std::size_t number, RowClipboard& clipboard)
{
    if (!valid(number))
        return;
    const auto& source = rows_[number - 1];
    clipboard = {source.Enable, source.IP_Address, source.SubNet_Mask, source.Port,
                 source.Mnemonic};
    do_copy_ = true;
}

std::optional<int> BdtTable::paste_row(std::size_t number, const RowClipboard& clipboard,
                                       const ConfirmQuestion& confirm)
{
    // Refusals come in this order: nothing copied, then a clipboard that is not five texts; a row
    // number outside 1 to 10 returns nothing.
    if (!do_copy_)
        return kBdtNothingCopied;
    if (clipboard.size() != kClipboardTexts)
        return kBdtBadCopy;
    if (!valid(number))
        return std::nullopt;
    auto& target = rows_[number - 1];
    if (holds_rule_data(target) && !confirm(kBdtRowAlreadyUsed))
        return std::nullopt;
    target = {clipboard[0], clipboard[1], clipboard[2], clipboard[3], clipboard[4]};
    return std::nullopt;
}

std::optional<BdtError> BdtTable::Controllo_dati() const
{
    return tessaril::Controllo_dati(rows_);
}

std::expected<void, std::string> BdtTable::save(const std::filesystem::path& file) const
{
    return save_bdt_file(file, rows_);
}

} // namespace tessaril
