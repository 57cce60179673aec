#pragma once
// The BACnet EDE file: the object list of a configuration in the semicolon
// separated layout other BACnet tools import (layout version 2).

#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tessaril {

// One object line of the file; every field is text, in column order.
struct TBACnet_EDE_Obj {
    std::string Keyname;
    std::string DevObjInstance;
    std::string ObjectName;
    std::string ObjectType;
    std::string ObjectInstance;
    std::string Description;
    std::string UnitCode;

    bool operator==(const TBACnet_EDE_Obj&) const = default;
};

// A local date and time of day.
struct EdeTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The current local time.
EdeTime local_time_now();

// "hh:mm:ss dd/mm/yyyy".
std::string ede_time_stamp(const EdeTime& time);

// The file's bytes: the seven header lines, then one line per object, each line
// ended by CR LF, in Windows-1252.
std::string ede_file_bytes(std::string_view project_name, std::span<const TBACnet_EDE_Obj> objects,
                           const EdeTime& written);

// The file name the export writes for the name the user chose: ".csv" is added
// unless the name already ends with it (in any letter case).
std::string ede_file_name(std::string_view chosen);

} // namespace tessaril
