// Feeds arbitrary documents to the BACnet_BDT.xml reader, runs the table's checks and
// row operations on what it loaded, and checks that the saved rows read back the same.
#include "core/mbus_network/bdt_address.h"
#include "core/mbus_network/bdt_rules.h"
#include "core/mbus_network/bdt_table.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// The table as a save and a load leave it: the rows before the first blank address,
// then reset rows.
tessaril::BdtRows after_save(const tessaril::BdtRows& rows)
{
    tessaril::BdtRows expected;
    expected.fill(tessaril::reset_bdt_row());
    for (std::size_t i = 0; i < rows.size() && !tessaril::has_blank_address(rows[i]); ++i)
        expected[i] = rows[i];
    return expected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    tessaril::BdtTable table;
    table.load_text(xml);
    const auto first = table.Controllo_dati();
    const auto all = tessaril::bdt_failures(table.rows());
    if (first.has_value() != !all.empty() || (first && *first != all.front()))
        std::abort();
    for (const auto& row : table.rows()) {
        tessaril::ip_address_number(row.IP_Address);
        tessaril::ip_address_number(row.SubNet_Mask);
    }

    tessaril::BdtTable back;
    back.load_text(tessaril::bdt_text(table.rows()));
    if (back.rows() != after_save(table.rows()))
        std::abort();

    // Row operations on rows chosen by the input, including numbers outside the table.
    const std::size_t a = size % 12;
    const std::size_t b = size > 0 ? data[0] % 12 : 0;
    tessaril::RowClipboard clipboard;
    table.copy_row(a, clipboard);
    const auto refused = table.paste_row(b, clipboard, [](int) { return true; });
    if (refused && *refused != tessaril::kBdtBadCopy && *refused != tessaril::kBdtNothingCopied)
        std::abort();
    table.insert_row(b);
    table.delete_row(a);
    return 0;
}
