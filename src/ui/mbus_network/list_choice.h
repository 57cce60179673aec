#pragma once
// A record's list position shown in a drop-down list and taken back from it. A
// value outside the list shows no item and is kept as it was, so positions that
// other writers store (a scan's VIFE above 125, for one) pass through unchanged.

#include <QComboBox>

#include <string_view>
#include <span>

namespace tessaril {

// Shows position `value` of `box`, or no item when the list has no such position.
template <class Field>
void show_choice(QComboBox* box, Field value)
{
    const auto position = static_cast<long long>(value);
    box->setCurrentIndex(position >= 0 && position < box->count() ? static_cast<int>(position) : -1);
}

// The position chosen in `box`, or `kept` when the box shows no item.
template <class Field>
[[nodiscard]] Field chosen_or(const QComboBox* box, Field kept)
{
    return box->currentIndex() < 0 ? kept : static_cast<Field>(box->currentIndex());
}

// Fills `box` with the texts of a value list.
void fill_choices(QComboBox* box, std::span<const std::string_view> texts);

} // namespace tessaril
