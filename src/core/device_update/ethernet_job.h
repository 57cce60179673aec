#pragma once
// The job file of the external Ethernet updater, Ethernet_Update.xml: the
// converter's address and ports, the kind codes, and one operation per file to write.

#include "core/device_update/update_choice.h"

#include <array>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace tessaril {

inline constexpr std::string_view kEthernetJobFileName = "Ethernet_Update.xml";

// What the Ethernet update dialog hands to the job file: the choice of its check
// boxes and the following.
struct EthernetJob : UpdateChoice {
    std::array<std::string, 4> ip; // texts of E_IP1 ... E_IP4
    std::filesystem::path Dir_Master;   // folder of the firmware files
    std::filesystem::path Path_Project; // folder of the active configuration
};

// Replaces the content of `doc` with the job file of `job`.
void build_ethernet_job(const EthernetJob& job, pugi::xml_document& doc);

// Writes the job file Ethernet_Update.xml into `Dir_Program`; the error names the file and the reason.
std::expected<void, std::string> Compile_XML_Parameter_056(const EthernetJob& job,
                                                           const std::filesystem::path& Dir_Program);

} // namespace tessaril
