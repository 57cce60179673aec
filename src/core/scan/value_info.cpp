// Decode_Value_Info: the value, classification and description of one record.

#include "core/scan/telegram_decoder.h"

#include "core/common/text_codec.h"
#include "core/scan/value_text.h"
#include "core/scan/vif_tables.h"

#include <bit>
#include <cmath>
#include <optional>

namespace tessaril {
namespace {

constexpr std::uint8_t kManufacturerSpecificVife = 0x7F;

std::int64_t signed_le(const RecordBytes& bytes, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = (value << 8) | bytes.data(i);
    const unsigned unused = 64 - 8 * static_cast<unsigned>(width);
    // Sign-extend from the top bit of the field.
    return static_cast<std::int64_t>(value << unused) >> unused;
}

// The record's number before scaling: an integer for the integer and BCD codes,
// a real for the 32-bit real code.
struct RawNumber {
    std::int64_t integer = 0;
    std::optional<long double> real;
};

RawNumber whole(std::int64_t value) { return {value, std::nullopt}; }

RawNumber raw_value(std::uint8_t data_field, std::uint8_t lvar, const RecordBytes& bytes)
{
    const auto data = bytes.App_Data_Val;
    switch (data_field) {
    case 1: return whole(signed_le(bytes, 1));
    case 2: return whole(signed_le(bytes, 2));
    case 3: return whole(signed_le(bytes, 3));
    case 4: return whole(signed_le(bytes, 4));
    case 6: return whole(signed_le(bytes, 6));
    case 7: return whole(signed_le(bytes, 8));
    case 5: {
        std::uint32_t bits = 0;
        for (std::size_t i = 4; i-- > 0;)
            bits = (bits << 8) | bytes.data(i);
        return {0, std::bit_cast<float>(bits)};
    }
    case 9: return whole(BCD_Value(1, data));
    case 10: return whole(BCD_Value(2, data));
    case 11: return whole(BCD_Value(3, data));
    case 12: return whole(BCD_Value(4, data));
    case 14: return whole(BCD_Value(6, data));
    case kVariableLength:
        if (lvar >= 0xC0 && lvar <= 0xC9)
            return whole(BCD_Value(lvar - 0xC0, data));
        if (lvar >= 0xD0 && lvar <= 0xD9)
            return whole(static_cast<std::int64_t>(
                0 - static_cast<std::uint64_t>(BCD_Value(lvar - 0xD0, data))));
        return whole(0);
    default:
        return whole(0);
    }
}

// A real times 10^exponent, dividing for negative exponents so that the result is
// as close to the decimal as the real can hold.
long double scaled(long double value, int exponent)
{
    if (exponent == 0)
        return value;
    const long double power = std::pow(10.0L, static_cast<long double>(std::abs(exponent)));
    return exponent > 0 ? value * power : value / power;
}

std::string number_text(const RawNumber& raw, int exponent)
{
    return raw.real ? Format_Value(scaled(*raw.real, exponent))
                    : Format_Decimal(raw.integer, exponent);
}

// A variable-length ASCII string, whatever the VIF, is shown as its text: the
// characters in the order M-Bus strings are sent, last character first.
std::string string_text(std::span<const std::uint8_t> data)
{
    const std::string chars(data.rbegin(), data.rend());
    return cp1252_to_utf8(chars);
}

// What Decode_Value_Info builds before it is stored in the record.
struct ValueInfo {
    std::uint16_t type = kNoTypeData;
    std::int32_t vife_index = 0;
    RecordText description;
    std::string text;
    int exponent = 0;
};

void apply_primary(std::uint8_t vif, std::uint8_t data_field, const RecordBytes& bytes,
                   ValueInfo& info)
{
    const CodeRow* row = find_primary_vif(vif);
    if (!row)
        return;
    info.type = row->index;
    info.description = RecordText::Table(row->text);
    info.exponent += scale_exponent(*row, vif & 0x7F);
    if (row->form == CodeForm::Date) {
        info.description = RecordText::Table(date_vif_description(data_field));
        info.text = Date_Text(data_field, bytes.App_Data_Val);
    }
}

void set_index_once(ValueInfo& info, std::uint16_t index)
{
    if (info.vife_index == 0)
        info.vife_index = index;
}

// The combinable VIFEs from position `start`, at most up to position 9. The VIFEs
// after a "manufacturer specific" VIFE (0x7F) are the manufacturer's own: they are
// kept in the record's VIFE text but not read here.
void apply_combinable(std::size_t start, std::uint8_t data_field, const RecordBytes& bytes,
                      ValueInfo& info)
{
    for (std::size_t i = start; i < kMaxExtensions; ++i) {
        const std::uint8_t code = bytes.vife(i) & 0x7F;
        const CodeRow* row = find_combinable_vife(code);
        if (!row) {
            info.description += " - Reserved";
        } else if (row->form == CodeForm::SubCode) {
            if (i + 1 < kMaxExtensions) {
                ++i;
                info.description += combinable_sub_code_text(bytes.vife(i));
            }
        } else {
            info.description += row->text;
            info.exponent += scale_exponent(*row, code);
            set_index_once(info, row->index);
            if (row->form == CodeForm::Date)
                info.text = (data_field == 2 || data_field == 4)
                                ? Date_Text(data_field, bytes.App_Data_Val)
                                : std::string();
        }
        if (!(bytes.vife(i) & 0x80) || code == kManufacturerSpecificVife)
            break;
    }
}

void apply_extensions(std::uint8_t vif, std::uint8_t first_vife, std::uint8_t data_field,
                      const RecordBytes& bytes, ValueInfo& info)
{
    if (!(vif & 0x80) || vif == 0xFE || vif == 0xFF)
        return;
    if (vif != 0xFD && vif != 0xFB) {
        apply_combinable(0, data_field, bytes, info);
        return;
    }
    const std::uint8_t code = first_vife & 0x7F;
    const CodeRow* row = vif == 0xFD ? find_fd_vife(code) : find_fb_vife(code);
    if (row) {
        info.description = RecordText::Table(row->text);
        info.exponent += scale_exponent(*row, code);
        set_index_once(info, row->index);
    } else {
        info.description = RecordText::Table("Reserved");
    }
    if (first_vife & 0x80)
        apply_combinable(1, data_field, bytes, info);
}

} // namespace

void Decode_Value_Info(std::uint8_t vif, std::uint8_t first_vife, TVariable_MBus& variable,
                       std::uint8_t lvar, std::uint8_t data_field, const RecordBytes& bytes)
{
    ValueInfo info;
    apply_primary(vif, data_field, bytes, info);
    apply_extensions(vif, first_vife, data_field, bytes, info);
    variable.type_data = info.type;
    variable.Type_Data_Vife = info.vife_index;
    variable.Desc_Type_Data = std::move(info.description);
    if (data_field == kVariableLength && lvar <= kLastAsciiLvar)
        variable.ValueStr = string_text(bytes.App_Data_Val);
    else if (!info.text.empty())
        variable.ValueStr = std::move(info.text);
    else
        variable.ValueStr = number_text(raw_value(data_field, lvar, bytes), info.exponent);
}

} // namespace tessaril
