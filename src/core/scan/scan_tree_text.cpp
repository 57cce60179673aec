/*
 * Formats the text lines of a scanned meter and its data records from the fields that the decoder
 * stored. Slave_Text and Variable_Text give the one-line captions. Variable_Desc is shared by
 * Variable_Text and is usable alone as a saved variable's description. Variable_Details gives the
 * twelve lines under a record, built with the local joined helpers.
 */
#include "core/scan/scan_tree_text.h"

#include "core/scan/hex_text.h"

#include <span>
#include <string_view>

namespace tessaril {
namespace {

// Reserving the exact combined size lets both appends run without reallocating.
std::string joined(std::string_view caption, std::string_view value)
{
    std::string line;
    line.reserve(caption.size() + value.size());
    line.append(caption).append(value);
    return line;
}

// The numeric overload formats in decimal. Variable_Details uses it for the storage number, tariff
// and unit.
std::string joined(std::string_view caption, long long value)
{
    return joined(caption, std::to_string(value));
}

} // namespace

std::string Slave_Text(const TSlave_MBus& slave)
{
    // Primary address, version and medium are shown as decimal numbers. The manufacturer appears
    // as its three letters followed by its numeric code in parentheses.
    return "Primary Address = " + std::to_string(slave.Primary_Addresss) +
           " - Secondary Address = " + slave.Secondary_Addresss +
           " - Manufacturer = " + slave.descManufacture + "(" +
           std::to_string(slave.Manufacture) + ") - Version = " + std::to_string(slave.Version) +
           " - Type = " + std::to_string(slave.Medium);
}

std::string Variable_Desc(const TVariable_MBus& v)
{
    return v.Desc_Type_Data + " (U" + std::to_string(v.device) + "S" +
           std::to_string(v.storage_number) + "T" + std::to_string(v.tarif) + ")";
}

std::string Variable_Text(const TVariable_MBus& v)
{
    return "Value = " + v.ValueStr + " - Type = " + Variable_Desc(v);
}

std::array<std::string, kVariableDetails> Variable_Details(const TVariable_MBus& v)
{
    // The brace order is the display order, and its twelve entries match kVariableDetails. VIF is
    // a single byte turned into hex text through a one-element span. DIFE and VIFE are already
    // "$xx " lists, and DATA gets one "$" before the whole unseparated hex run.
    return {
        joined("Storage Number = ", v.storage_number),
        joined("Tariff = ", v.tarif),
        joined("Unit = ", v.device),
        joined("Data Field = ", v.DataFieldStr.view()),
        joined("Function Field = ", v.FunctionFieldStr.view()),
        joined("Type = ", v.Desc_Type_Data.view()),
        joined("Value = ", v.ValueStr),
        joined("DIF = ", v.DIF),
        joined("VIF = $", hex_bytes_text(std::span(&v.VIF, 1))),
        joined("DIFE = ", v.DIFE),
        joined("VIFE = ", v.VIFE),
        joined("DATA = $", v.totdati),
    };
}

} // namespace tessaril
