#pragma once
// What a started configurator tells a script: where it keeps its files and which
// languages Software Options offers.

#include "core/shell/program_folders.h"

#include <ostream>

namespace tessaril {

// Writes one "Name: value" line per program folder, then one "Language: name"
// line per language offered, in the order Software Options lists them.
void print_start_report(std::ostream& out, const ProgramFolders& folders);

} // namespace tessaril
