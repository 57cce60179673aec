/*
 * Builds the XML job file for the external Ethernet updater from an EthernetJob. Two constant
 * tables hold one row per possible write operation: one for the main converter and one for the
 * ESP32 element. add_operations keeps only the rows whose part the job's check boxes select, and
 * add_operation turns each kept row into an Operation element, filling in the job's paths,
 * read-back flags and go-to-app choice. build_ethernet_job resets the document and writes the
 * header, protections and both operation lists in a fixed order, and Compile_XML_Parameter_056
 * saves that document into the program folder.
 */
#include "core/device_update/ethernet_job.h"

#include "core/bank_image/bank_layout.h"
#include "core/common/maker.h"
#include "core/common/utf8_path.h"
#include "core/common/xml_file.h"
#include "core/compiler/bank_compiler.h"

#include <span>

namespace tessaril {
namespace {

enum class Part { Firmware, Configuration };
enum class Folder { Master, ProjectBin };
// UnlessConfigurationFollows is resolved when the file is built: the firmware operation asks to go
// to the application afterwards only when no configuration write is selected.
enum class GoToApp { No, Yes, UnlessConfigurationFollows };

// One operation of the job: the texts that differ between operations.
struct OperationRow {
    Part part;
    // Text of Ope_Protection_Enabled; it is empty in the ESP32 rows, so add_text leaves that
    // element without content.
    const char* protection;
    Folder folder;
    std::string_view file;
    const char* start_address;
    const char* bank_type;
    const char* write_css;
    const char* address_css;
    const char* wid_address; // nullptr: no internal-data elements at all
    const char* wid_command;
    const char* wid_data;
    GoToApp go_to_app;
};

// Rows are written in table order, so firmware rows come before configuration rows; with both
// boxes checked all five rows are written, and with only CB_Conf just the three configuration
// rows.
constexpr OperationRow kOperations[] = {
    {Part::Firmware, "0x85", Folder::Master, "sim52310.sim", "0x8000", "1", "1", "0x78100", "0x78200",
     "0x0B", "", GoToApp::UnlessConfigurationFollows},
    {Part::Firmware, "0x198, 0x199", Folder::Master, "Sim52310_Q618.sim", "0x8000", "1", "1", "0x78100",
     "0x78300", "0x0B", "", GoToApp::UnlessConfigurationFollows},
    {Part::Configuration, "0x85", Folder::ProjectBin, compiler::kBank1File, "0x50000", "2", "0", "0x50100", "0x78300",
     "0x0B", "", GoToApp::No},
    {Part::Configuration, "0x85", Folder::ProjectBin, compiler::kBank2File, "0x60000", "2", "0", "0x50100", "0x78300",
     "0x0B", "", GoToApp::Yes},
    {Part::Configuration, "0x198, 0x199", Folder::ProjectBin, compiler::kBank3File, "0x4F800", "2", "0", "0x50100",
     "0x78300", "0x0B", "", GoToApp::Yes},
};

// Only the firmware row has a null wid_address, so it alone gets no internal-data elements.
constexpr OperationRow kEsp32Operations[] = {
    {Part::Firmware, "", Folder::Master, "Sim52310_ESP32.sim", "0x110000", "1", "0", "0x78100", nullptr,
     nullptr, nullptr, GoToApp::UnlessConfigurationFollows},
    {Part::Configuration, "", Folder::ProjectBin, compiler::kBank1Esp32File, "0x09000", "2", "0", "0x50100", "0x07810",
     "0x02", "0x00, 0x00, 0x00, 0x01", GoToApp::No},
    {Part::Configuration, "", Folder::ProjectBin, compiler::kBank2Esp32File, "0x310000", "2", "0", "0x50100",
     "0x07810", "0x02", "0x00, 0x00, 0x00, 0x01", GoToApp::Yes},
};

// Listed under Protections in this order; the same texts appear, alone or paired, in the rows'
// protection field.
constexpr const char* kKindCodes[] = {"0x85", "0x198", "0x199"};

// The element is always appended, so an empty text gives an element with no content; the
// std::string copy is needed because a string_view need not be null-terminated.
void add_text(pugi::xml_node parent, const char* name, std::string_view text)
{
    auto element = parent.append_child(name);
    if (!text.empty())
        element.text().set(std::string(text).c_str());
}

void add_operation(pugi::xml_node operations, const OperationRow& row, const EthernetJob& job)
{
    const bool firmware = row.part == Part::Firmware;
    // Firmware files come from Dir_Master, configuration images from the compiler's bank folder
    // under Path_Project.
    const auto file = row.folder == Folder::Master ? job.Dir_Master / row.file
                                                   : compiler::bank_folder(job.Path_Project) / row.file;
    // Example: a firmware row with CB_Conf false gives true, and with CB_Conf true gives false, so
    // that only the configuration rows marked Yes set Ope_GoToApp_After.
    const bool go_to_app = row.go_to_app == GoToApp::Yes
        || (row.go_to_app == GoToApp::UnlessConfigurationFollows && !job.CB_Conf);
    auto op = operations.append_child("Operation");
    add_text(op, "Ope_Protection_Enabled", row.protection);
    add_text(op, "Ope_GoToBoot_Before", "0");
    add_text(op, "Ope_GoToApp_Before", "0");
    add_text(op, "Ope_IP_Address", "");
    add_text(op, "Ope_Port", "2008");
    add_text(op, "Ope_Port_Sec", "2007");
    add_text(op, "Ope_Erase_Memory", "0");
    add_text(op, "Ope_FileName", utf8_path(file));
    add_text(op, "Ope_Start_Address", row.start_address);
    add_text(op, "Ope_Memory_Type", "0");
    add_text(op, "Ope_Bank_Type", row.bank_type);
    // Read-back follows CB_Read_Firm for firmware rows and CB_Read_Conf for configuration rows.
    add_text(op, "Ope_Read_Back", (firmware ? job.CB_Read_Firm : job.CB_Read_Conf) ? "1" : "0");
    add_text(op, "Ope_Write_CSS", row.write_css);
    add_text(op, "Ope_Address_CSS", row.address_css);
    add_text(op, "Ope_Command_CSS", "0x0B");
    // The four internal-data elements are skipped together when wid_address is null; wid_command
    // and wid_data are then never read, so they may be null too.
    if (row.wid_address) {
        add_text(op, "Ope_Write_Internal_Data", "0");
        add_text(op, "Ope_WID_Address", row.wid_address);
        add_text(op, "Ope_WID_Command", row.wid_command);
        add_text(op, "Ope_WID_Data", row.wid_data);
    }
    add_text(op, "Ope_GoToApp_After", go_to_app ? "1" : "0");
}

void add_operations(pugi::xml_node parent, std::span<const OperationRow> rows, const EthernetJob& job)
{
    auto operations = parent.append_child("Operations");
    // A part whose check box is off adds no Operation, but the Operations element is still
    // appended, possibly empty.
    for (const auto& row : rows)
        if (row.part == Part::Firmware ? job.CB_Firmware : job.CB_Conf)
            add_operation(operations, row, job);
}

} // namespace

void build_ethernet_job(const EthernetJob& job, pugi::xml_document& doc)
{
    // Discards any previous content so that the same document can be rebuilt.
    doc.reset();
    auto root = doc.append_child("Ethernet_Update");
    add_text(root, "Version", "1000");
    add_text(root, "Title", std::string(kMakerWebDomain) + " - DU52310 Ethernet Update");
    // The four octet texts are joined exactly as given; nothing here checks them.
    add_text(root, "IP_Address_Dev", job.ip[0] + "." + job.ip[1] + "." + job.ip[2] + "." + job.ip[3]);
    add_text(root, "Application_Port", "10000");
    add_text(root, "Boot_Port", "2007");
    add_text(root, "Address_Protection", "0x78000");
    auto protections = root.append_child("Protections");
    for (const auto* code : kKindCodes)
        add_text(protections, "Protection", code);
    // The main operations come before the ESP32 element, which carries its own Address_Protection
    // and its own filtered Operations list.
    add_operations(root, kOperations, job);
    auto esp32 = root.append_child("ESP32");
    add_text(esp32, "Address_Protection", "0x7800");
    add_operations(esp32, kEsp32Operations, job);
}

std::expected<void, std::string> Compile_XML_Parameter_056(const EthernetJob& job,
                                                           const std::filesystem::path& Dir_Program)
{
    pugi::xml_document doc;
    build_ethernet_job(job, doc);
    // Any error from save_xml_file is returned unchanged.
    return save_xml_file(doc, Dir_Program / kEthernetJobFileName, pugi::format_default);
}

} // namespace tessaril
