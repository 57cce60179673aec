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

// Significant digits of a number, d1.d2d3... x 10^exponent. The texts are built in
// fixed buffers and become a string once.
struct Decimal {
    std::array<char, 24> digits{}; // no leading zeros
    int count = 0;
    int exponent = 0;
};

// Rounds `d` to kSignificant digits, ties away from zero, and drops trailing zeros.
void round_to_significant(Decimal& d)
{
    if (d.count > kSignificant) {
        const bool up = d.digits[kSignificant] >= '5';
        d.count = kSignificant;
        if (up) {
            int i = kSignificant - 1;
            while (i >= 0 && d.digits[i] == '9')
                d.digits[i--] = '0';
            if (i < 0) {
                d.digits[0] = '1'; // 99..9 became 100..0: one more power of ten
                ++d.exponent;
            } else {
                ++d.digits[i];
            }
        }
    }
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
}

// |value| rounded to kSignificant digits.
Decimal significant_digits(long double magnitude)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*Le", kCarried - 1, magnitude);
    const std::string_view all(text);
    const auto e = all.find('e');
    Decimal d;
    for (const char c : all.substr(0, e))
        if (c != '.')
            d.digits[d.count++] = c;
    d.exponent = std::atoi(text + e + 1);
    round_to_significant(d);
    return d;
}

// Appends characters to a fixed buffer large enough for any number or date text.
class TextBuffer {
public:
    void put(char c) { text_[size_++] = c; }
    void put(std::string_view s)
    {
        for (const char c : s)
            put(c);
    }
    void put_repeated(char c, int count)
    {
        for (int i = 0; i < count; ++i)
            put(c);
    }
    void put_number(int value)
    {
        size_ = static_cast<std::size_t>(
            std::to_chars(text_.data() + size_, text_.data() + text_.size(), value).ptr -
            text_.data());
    }
    // `value` with a leading "0" when it has one digit.
    void put_two_digits(int value)
    {
        if (value >= 0 && value < 10)
            put('0');
        put_number(value);
    }
    std::string str() const { return {text_.data(), size_}; }

private:
    std::array<char, 80> text_{};
    std::size_t size_ = 0;
};

void put_plain(TextBuffer& out, const Decimal& d)
{
    const std::string_view digits(d.digits.data(), static_cast<std::size_t>(d.count));
    if (d.exponent < 0) {
        out.put("0.");
        out.put_repeated('0', -d.exponent - 1);
        out.put(digits);
        return;
    }
    const auto whole = static_cast<std::size_t>(d.exponent) + 1;
    out.put(digits.substr(0, whole));
    out.put_repeated('0', static_cast<int>(whole) - static_cast<int>(std::min(whole, digits.size())));
    if (digits.size() > whole) {
        out.put('.');
        out.put(digits.substr(whole));
    }
}

void put_scientific(TextBuffer& out, const Decimal& d)
{
    out.put(d.digits[0]);
    if (d.count > 1) {
        out.put('.');
        out.put(std::string_view(d.digits.data() + 1, static_cast<std::size_t>(d.count - 1)));
    }
    out.put('E');
    out.put_number(d.exponent);
}

std::string signed_text(bool negative, const Decimal& d)
{
    TextBuffer out;
    if (negative)
        out.put('-');
    if (d.exponent >= -4 && d.exponent < kSignificant)
        put_plain(out, d);
    else
        put_scientific(out, d);
    return out.str();
}

constexpr std::array<std::string_view, 8> kWeekdays = {
    "", "Monday ", "Tuesday ", "Wednesday ", "Thursday ", "Friday ", "Saturday ", "Sunday ",
};

void put_date_g(TextBuffer& out, std::uint8_t b0, std::uint8_t b1)
{
    out.put_two_digits(b0 & 0x1F);
    out.put('/');
    out.put_two_digits(b1 & 0x0F);
    out.put('/');
    out.put_two_digits((b0 >> 5) + ((b1 >> 1) & 0x78));
}

void put_time(TextBuffer& out, std::uint8_t hour, std::uint8_t minute)
{
    out.put_two_digits(hour & 0x1F);
    out.put(':');
    out.put_two_digits(minute & 0x3F);
}

void put_time_hms(TextBuffer& out, std::uint8_t hour, std::uint8_t minute, std::uint8_t second)
{
    put_time(out, hour, minute);
    out.put(':');
    out.put_two_digits(second & 0x3F);
}

// The bytes each date / time form needs, by data field code; 0 for no form.
constexpr std::size_t date_form_size(std::uint8_t data_field)
{
    switch (data_field) {
    case 2: return 2;
    case 3: return 3;
    case 4: return 4;
    case 6: return 6;
    default: return 0;
    }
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
    Decimal d;
    const auto end = std::to_chars(d.digits.data(), d.digits.data() + d.digits.size(), magnitude).ptr;
    d.count = static_cast<int>(end - d.digits.data());
    d.exponent = d.count - 1 + exponent;
    round_to_significant(d);
    return signed_text(mantissa < 0, d);
}

std::string Two_Digits(int value)
{
    TextBuffer out;
    out.put_two_digits(value);
    return out.str();
}

std::string Date_Text(std::uint8_t data_field, std::span<const std::uint8_t> b)
{
    const auto size = date_form_size(data_field);
    if (size == 0 || b.size() < size)
        return {};
    TextBuffer out;
    switch (data_field) {
    case 2:
        put_date_g(out, b[0], b[1]);
        break;
    case 4:
        put_date_g(out, b[2], b[3]);
        out.put(' ');
        put_time(out, b[1], b[0]);
        break;
    case 3:
        put_time_hms(out, b[2], b[1], b[0]);
        break;
    case 6:
        out.put(kWeekdays[b[2] >> 5]);
        put_date_g(out, b[3], b[4]);
        out.put(' ');
        put_time_hms(out, b[2], b[1], b[0]);
        break;
    }
    return out.str();
}

} // namespace tessaril
