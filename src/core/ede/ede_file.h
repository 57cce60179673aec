#pragma once
// The BACnet EDE file: the object list of a configuration in a semicolon
// separated layout other BACnet tools import, the product's own (layout version 2)
// or the standard one (layout version 2.3).

#include <expected>
#include <filesystem>
#include <optional>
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

// The column layouts of the file.
enum class EdeLayout {
    Product,  // seven columns, the unit code in column 7
    Standard, // seventeen columns, the unit code in column 15, as building-management tools read them
};

// The layout's version as its VERSION_OF_LAYOUT line writes it: "2" or "2.3".
std::string_view ede_layout_version(EdeLayout layout);

// The layout whose version is `version`; nothing for a version no layout has.
std::optional<EdeLayout> ede_layout_of_version(std::string_view version);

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

// The file's bytes in `layout`: the seven header lines, then one line per object,
// each line ended by CR LF and each field by ";", in Windows-1252. A column the
// objects have no value for stays empty.
std::string ede_file_bytes(std::string_view project_name, std::span<const TBACnet_EDE_Obj> objects,
                           const EdeTime& written, EdeLayout layout);

// The file name the export writes for the name the user chose: ".csv" is added
// unless the name already ends with it (in any letter case).
std::string ede_file_name(std::string_view chosen);

} // namespace tessaril
