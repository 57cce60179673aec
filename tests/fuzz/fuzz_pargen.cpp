// Feeds arbitrary documents to the ParGen.xml reader, runs the dialog's checks on
// what it loaded, and checks that what is written reads back the same.
#include "core/comm_settings/comm_settings_check.h"
#include "core/comm_settings/pargen_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    tessaril::CommSettings loaded;
    tessaril::load_comm_settings_text(xml, loaded);
    const auto first = tessaril::Controllo_Dati(loaded);
    const auto all = tessaril::comm_settings_failures(loaded);
    if (first.has_value() != !all.empty() || (first && *first != all.front().message))
        std::abort();

    const auto written = tessaril::pargen_text(loaded);
    tessaril::CommSettings back;
    tessaril::load_comm_settings_text(written, back);
    // XML turns a carriage return inside a text into a line feed; every other value
    // must come back exactly, and a second save and load must change nothing.
    if (written.find('\r') == std::string::npos && !(back == loaded))
        std::abort();
    tessaril::CommSettings again;
    tessaril::load_comm_settings_text(tessaril::pargen_text(back), again);
    if (!(again == back))
        std::abort();
    return 0;
}
