#pragma once
// What the configuration report tells: the converter and its settings, the meters
// it reads and the values it takes from each, the BACnet objects it publishes and
// what the configuration check found. Read from the configuration folder by the
// readers the dialogs, the compiler and the EDE export use, never a copy of their rules.

#include "core/comm_settings/comm_settings.h"
#include "core/configuration_check/configuration_check.h"
#include "core/ede/ede_export.h"
#include "core/ede/ede_file.h"
#include "core/mbus_network/bdt_file.h"
#include "core/mbus_network/network_records.h"
#include "core/mbus_network/wireless_attributes.h"
#include "core/shell/catalogue.h"

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaril::report {

// What the title block names besides the content: the configuration, the day the
// report was made (only the date of `date` is shown) and the program that made it.
struct ReportStamp {
    std::string configuration_name;
    EdeTime date;
    std::string program_version;
};

struct ConverterReport {
    bool settings_file = false; // ParGen.xml exists; without it a new configuration's settings apply
    CommSettings settings;      // as the Set Communication dialog reads them
    BdtEntries broadcast_rows;  // the rows of BACnet_BDT.xml the compiler takes
    bool broadcast_in_use = false; // the compiler puts the table into the converter
};

// One meter the converter reads.
struct ReportMeter {
    TNodo node;                  // as the compiler and the export read it: only its enabled variables
    WirelessAttributes wireless; // the manufacturer data of a wireless meter
};

struct ReportModel {
    ReportStamp stamp;
    ConverterReport converter;
    std::vector<ReportMeter> meters;        // in polling order
    std::vector<SourcedEdeObject> objects;  // the EDE file's objects, each with the meter and value it stands for
    std::vector<CheckFinding> findings;     // errors and warnings of the configuration check
};

// The report of the configuration in `project`; finding texts from `catalogue`.
// The error names the file that cannot be read and the reason.
[[nodiscard]] std::expected<ReportModel, std::string> build_report_model(const std::filesystem::path& project,
                                                                         ReportStamp stamp,
                                                                         const Catalogue& catalogue);

} // namespace tessaril::report
