#pragma once
// The texts a decoded value is shown as: numbers in general format and the
// date / time forms of the meters' data records.

#include <cstdint>
#include <span>
#include <string>

namespace tessaril {

// `value` in general format: up to 15 significant digits, ties rounded away from
// zero, a point as separator; plain from 0.0001 up to below 10^15, otherwise the
// exponent form without plus sign or leading zeros ("1E20", "1.5E-10").
[[nodiscard]] std::string Format_Value(long double value);

// mantissa x 10^exponent in the same general format, rounded from the exact decimal
// value (the form of every integer and BCD record).
[[nodiscard]] std::string Format_Decimal(std::int64_t mantissa, int exponent);

// The decimal text of `value`, with a leading "0" when it has one character.
[[nodiscard]] std::string Two_Digits(int value);

// Date / time forms by the data field code: 2 type G, 4 type F, 3 type J and 6
// type I. Empty for any other code. `data` holds at least the form's bytes.
[[nodiscard]] std::string Date_Text(std::uint8_t data_field, std::span<const std::uint8_t> data);

} // namespace tessaril
