/*
 * Prints the four fixed folders, then the user language folder only when one is set, then one line
 * for each language file that Create_Lang_List returns, named through language_of.
 */
#include "start_report.h"

#include "core/shell/language_pages.h"

namespace tessaril {

void print_start_report(std::ostream& out, const ProgramFolders& folders)
{
    out << "Dir_Program: " << folders.Dir_Program.string() << '\n'
        << "Dir_Master: " << folders.Dir_Master.string() << '\n'
        << "Dir_Projects: " << folders.Dir_Projects.string() << '\n'
        << "Dir_Language: " << folders.Dir_Language.string() << '\n';
    if (!folders.Dir_User_Language.empty())
        out << "Dir_User_Language: " << folders.Dir_User_Language.string() << '\n';
    for (const auto& file : Create_Lang_List(folders.languages()))
        out << "Language: " << language_of(file) << '\n';
}

} // namespace tessaril
