/*
 * Holds helpers shared by the section builders: catalogue texts trimmed of blanks, list entries by
 * position with a decimal fallback, and the short names used for meters and object types.
 */
#include "core/report/report_texts.h"

#include "core/bacnet/bacnet_numbers.h"
#include "core/common/integer_text.h"
#include "core/report/report_messages.h"

namespace tessaril::report {

std::string ReportTexts::operator()(int message) const
{
    // Trims only spaces at both ends, so "  Yes " gives "Yes" and a text of blanks alone gives an
    // empty string.
    const std::string& text = catalogue_.text(message);
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ReportTexts::yes_no(bool yes) const
{
    return (*this)(yes ? kMsgYes : kMsgNo);
}

std::string list_text(std::span<const std::string_view> list, std::int64_t position)
{
    // A negative position or one past the end is shown in decimal: position 7 in a five-entry list
    // gives "7", and -1 gives "-1".
    if (position >= 0 && static_cast<std::size_t>(position) < list.size())
        return std::string(list[static_cast<std::size_t>(position)]);
    return std::to_string(position);
}

std::string dotted(std::string_view a, std::string_view b, std::string_view c, std::string_view d)
{
    std::string text(a);
    for (const auto part : {b, c, d}) {
        text += '.';
        text += part;
    }
    return text;
}

std::string meter_text(std::size_t index, const TNodo& node)
{
    std::string text = std::to_string(index + 1);
    text += ' ';
    text += node.Description;
    return text;
}

std::string object_type_text(const TBACnet_EDE_Obj& object)
{
    // Only integers from 0 to 0xFFFF are named; a text that does not parse, or lies outside that
    // range, is shown as it stands.
    const auto type = parse_int32(object.ObjectType);
    return type && *type >= 0 && *type <= 0xFFFF ? bacnet::object_type_name(static_cast<std::uint16_t>(*type))
                                                 : object.ObjectType;
}

} // namespace tessaril::report
