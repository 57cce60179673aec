#pragma once
// What the report's section builders share: catalogue texts by number, list
// entries by position, and the texts a value is written with.

#include "core/report/report_document.h"
#include "core/report/unit_texts.h"
#include "core/shell/catalogue.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tessaril::report {

// Stands in a cell for a value that does not apply.
inline constexpr std::string_view kNotApplicable = "\u2014";

class ReportTexts {
public:
    explicit ReportTexts(const Catalogue& catalogue)
        : catalogue_(catalogue), units_(unit_language(catalogue))
    {
    }

    // Catalogue message `message` with the blanks at its ends removed.
    std::string operator()(int message) const;
    // "Yes" or "No".
    std::string yes_no(bool yes) const;
    UnitLanguage units() const { return units_; }

private:
    const Catalogue& catalogue_;
    UnitLanguage units_;
};

// The entry of `list` at `position`, or the position in decimal when the list has
// none there (readers keep values outside the lists).
std::string list_text(std::span<const std::string_view> list, std::int64_t position);

// The dotted address of four octets typed as text.
std::string dotted(std::string_view a, std::string_view b, std::string_view c, std::string_view d);

// "1 Boiler": a meter by its number in the report and its description.
std::string meter_text(std::size_t index, const TNodo& node);

// The standard's name of an EDE object's type ("analog-input").
std::string object_type_text(const TBACnet_EDE_Obj& object);

// The sections of the meters, of the BACnet objects and of the findings.
ReportSection meters_section(const ReportModel& model, const ReportTexts& texts);
ReportSection values_section(const ReportModel& model, const ReportTexts& texts);
ReportSection objects_section(const ReportModel& model, const ReportTexts& texts);
ReportSection findings_section(const ReportModel& model, const ReportTexts& texts);

// The sections of the converter: its device, its network, its M-Bus line and its broadcast table.
std::vector<ReportSection> converter_sections(const ConverterReport& converter, const ReportTexts& texts);

} // namespace tessaril::report
