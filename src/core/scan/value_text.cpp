#include "core/scan/value_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tessaril {
namespace {

constexpr int kSignificant = 15;
// Digits taken from the binary value before rounding to kSignificant: enough to
// hold what an extended real carries, so a decimal value such as 12345 x 10^-3
// reads as the decimal it stands for and a tie rounds away from zero.
constexpr int kCarried = 18;

struct Decimal {
    std::string digits; // significant digits, no trailing zeros, at least one
    int exponent = 0;   // value = d1.d2d3... x 10^exponent
};

// `digits` (no leading zeros) rounded to kSignificant digits, ties away from zero,
// with trailing zeros dropped; `exponent` is the power of ten of the first digit.
Decimal rounded(std::string digits, int exponent)
{
    Decimal out;
    out.exponent = exponent;
    if (digits.size() > kSignificant) {
        const bool up = digits[kSignificant] >= '5';
        digits.resize(kSignificant);
        if (up) {
            int i = kSignificant - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++out.exponent;
            } else {
                ++digits[i];
            }
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    out.digits = std::move(digits);
    return out;
}

// |value| rounded to kSignificant digits.
Decimal significant_digits(long double magnitude)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*Le", kCarried - 1, magnitude);
    const std::string_view all(text);
    const auto e = all.find('e');
    std::string digits;
    for (const char c : all.substr(0, e))
        if (c != '.')
            digits += c;
    return rounded(std::move(digits), std::atoi(text + e + 1));
}

std::string plain(const Decimal& d)
{
    if (d.exponent < 0)
        return "0." + std::string(-d.exponent - 1, '0') + d.digits;
    const auto whole = static_cast<std::size_t>(d.exponent) + 1;
    if (d.digits.size() <= whole)
        return d.digits + std::string(whole - d.digits.size(), '0');
    return d.digits.substr(0, whole) + "." + d.digits.substr(whole);
}

std::string scientific(const Decimal& d)
{
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1)
        text.append(".").append(d.digits, 1);
    return text + "E" + std::to_string(d.exponent);
}

std::string signed_text(bool negative, const Decimal& d)
{
    const bool is_plain = d.exponent >= -4 && d.exponent < kSignificant;
    std::string text = negative ? "-" : "";
    text += is_plain ? plain(d) : scientific(d);
    return text;
}

constexpr std::array<const char*, 8> kWeekdays = {
    "", "Monday ", "Tuesday ", "Wednesday ", "Thursday ", "Friday ", "Saturday ", "Sunday ",
};

std::string date_g(std::uint8_t b0, std::uint8_t b1)
{
    const int day = b0 & 0x1F;
    const int month = b1 & 0x0F;
    const int year = (b0 >> 5) + ((b1 >> 1) & 0x78);
    return Two_Digits(day) + "/" + Two_Digits(month) + "/" + Two_Digits(year);
}

std::string time_hms(std::uint8_t hour, std::uint8_t minute, std::uint8_t second)
{
    return Two_Digits(hour & 0x1F) + ":" + Two_Digits(minute & 0x3F) + ":" +
           Two_Digits(second & 0x3F);
}

} // namespace

std::string Format_Value(long double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";
    return signed_text(value < 0, significant_digits(std::fabs(value)));
}

std::string Format_Decimal(std::int64_t mantissa, int exponent)
{
    if (mantissa == 0)
        return "0";
    // The magnitude as unsigned, so that the most negative mantissa has one too.
    const std::uint64_t magnitude =
        mantissa < 0 ? 0 - static_cast<std::uint64_t>(mantissa) : static_cast<std::uint64_t>(mantissa);
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, magnitude).ptr;
    std::string digits(text, end);
    const int first = static_cast<int>(digits.size()) - 1 + exponent;
    return signed_text(mantissa < 0, rounded(std::move(digits), first));
}

std::string Two_Digits(int value)
{
    auto text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

std::string Date_Text(std::uint8_t data_field, std::span<const std::uint8_t> b)
{
    switch (data_field) {
    case 2:
        return b.size() < 2 ? "" : date_g(b[0], b[1]);
    case 4:
        return b.size() < 4 ? ""
                            : date_g(b[2], b[3]) + " " + Two_Digits(b[1] & 0x1F) + ":" +
                                  Two_Digits(b[0] & 0x3F);
    case 3:
        return b.size() < 3 ? "" : time_hms(b[2], b[1], b[0]);
    case 6:
        return b.size() < 6 ? ""
                            : kWeekdays[b[2] >> 5] + date_g(b[3], b[4]) + " " +
                                  time_hms(b[2], b[1], b[0]);
    default:
        return "";
    }
}

} // namespace tessaril
