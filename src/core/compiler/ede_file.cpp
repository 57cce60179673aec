/*
 * Produces the text of the EDE export: seven header lines with the project name, a time stamp and
 * the author, then one semicolon-separated line per object. Each line ends with CR LF, and the
 * whole text is converted from UTF-8 to Windows-1252 at the end. Also supplies the current local
 * time and the file name the export writes.
 */
#include "core/compiler/ede_file.h"

#include "core/common/maker.h"
#include "core/common/text_codec.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace tessaril {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kProductCode = "DA52310";

std::string two_digits(int value)
{
    char text[16];
    // Pads to two digits with a zero, so 7 gives "07"; a wider value is printed in full.
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

} // namespace

EdeTime local_time_now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, hence the offsets below.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string ede_time_stamp(const EdeTime& t)
{
    return two_digits(t.hour) + ":" + two_digits(t.minute) + ":" + two_digits(t.second) + " "
           + two_digits(t.day) + "/" + two_digits(t.month) + "/" + std::to_string(t.year);
}

std::string ede_file_bytes(std::string_view project_name, std::span<const TBACnet_EDE_Obj> objects,
                           const EdeTime& written)
{
    const std::string domain(kMakerWebDomain); // the project name and author lines
    std::string text;
    const auto line = [&text](const std::string& content) {
        text += content;
        text += kLineEnd;
    };
    line("PROJECT_NAME; " + domain + "-" + std::string(kProductCode) + "-" + std::string(project_name)
         + ";;;;;;");
    line("VERSION_OF_REFERENCEFILE;1.0;;;;;;");
    line("TIMESTAMP_OF_LAST_CHANGE;" + ede_time_stamp(written) + ";;;;;;");
    line("AUTHOR_OF_LAST_CHANGE;" + domain + ";;;;;;");
    line("VERSION_OF_LAYOUT;2;;;;;;");
    line("# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;");
    line("# keyname;device obj.-instance;object-name;object-type;object-instance;description;unit-code;");
    // Each object line ends with a semicolon after the unit code, matching the trailing empty
    // column of the header lines.
    for (const auto& o : objects)
        line(o.Keyname + ";" + o.DevObjInstance + ";" + o.ObjectName + ";" + o.ObjectType + ";"
             + o.ObjectInstance + ";" + o.Description + ";" + o.UnitCode + ";");
    return utf8_to_cp1252(text);
}

std::string ede_file_name(std::string_view chosen)
{
    // Only the last four characters are compared, after upper-casing. "plant.Csv" is kept as it
    // is, "plant" becomes "plant.csv", and a name shorter than four characters always gets ".csv".
    std::string last(chosen.substr(chosen.size() < 4 ? 0 : chosen.size() - 4));
    std::ranges::transform(last, last.begin(), [](unsigned char c) { return std::toupper(c); });
    return last == ".CSV" ? std::string(chosen) : std::string(chosen) + ".csv";
}

} // namespace tessaril
