#pragma once
// Checking a configuration folder without opening its dialogs: every value a
// dialog would refuse, every name the device or the EDE file would publish
// wrong, and every limit the compile would refuse, as one list of findings that
// the command line, the editor and the configuration report show alike.

#include "core/ede/ede_export.h"
#include "core/ede/published_names.h"
#include "core/mbus_network/network_records.h"
#include "core/shell/catalogue.h"

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tessaril {

enum class FindingSeverity {
    Error,   // the dialog would refuse it, or the device or the EDE file would carry it wrong
    Warning, // taken as it is, but not what the user may expect to see published
};

struct CheckFinding {
    std::string file;  // the file's name ("M_Bus.xml"), "compile", or the folder's name
    std::string place; // where in the file: "document", an element, "node 2 \"Boiler\" variable 1 \"Energy\"", "row 3"
    std::string text;  // the message, from the catalogue
    FindingSeverity severity = FindingSeverity::Error;

    bool operator==(const CheckFinding&) const = default;
};

// Every finding of the configuration in `folder`: the folder's name, then
// ParGen.xml, M_Bus.xml and BACnet_BDT.xml (each file looked at even after one
// that cannot be read), then, when all three could be read, what the compile
// would refuse. Texts come from `catalogue`.
[[nodiscard]] std::vector<CheckFinding> check_configuration(const std::filesystem::path& folder,
                                                            const Catalogue& catalogue);

// The findings of a network held in memory (the editor's whole list): the editor's
// refusals, the published-name problems under `settings`, and the meters polled twice.
[[nodiscard]] std::vector<CheckFinding> network_findings(std::span<const TNodo> nodes,
                                                         const EdeSettings& settings,
                                                         const Catalogue& catalogue);

// The text of one published-name problem of `nodes`, as the findings give it.
[[nodiscard]] std::string published_name_text(std::span<const TNodo> nodes, const PublishedNameFinding& finding,
                                              const Catalogue& catalogue);

// How a finding's place names a node or one of its variables.
[[nodiscard]] std::string network_place_text(std::span<const TNodo> nodes, std::size_t node,
                                             std::optional<std::size_t> variable);

// Whether any finding is an error.
[[nodiscard]] bool has_errors(std::span<const CheckFinding> findings);

} // namespace tessaril
