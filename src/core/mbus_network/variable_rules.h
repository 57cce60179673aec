#pragma once
// The checks of the network editor's variable button. The rule returns the
// variable the page describes, or the catalogue number of the first failing check.

#include "core/mbus_network/network_records.h"

#include <cstdint>
#include <expected>
#include <string>

namespace tessaril {

// The variable page as the editor's controls hold it: edits as typed, list
// positions as they stand (shown or hidden).
struct VariablePageInput {
    bool enable = true;              // CB_Var_En
    std::string description;         // E_New_Var_Desc
    std::string vif_ascii;           // E_VIF_ASCII
    std::string storage_text = "0";  // E_Sto_Num
    std::string tariff_text = "0";   // E_Tariff
    std::string length_text = "0";   // E_Length
    std::string position_text = "1"; // E_Position
    std::string unit_text = "95";    // E_BACnet_EngUnit
    std::int32_t type_of_data = 0;   // CB_Var_ToD
    std::int32_t function_field = 0; // CB_Var_FF
    std::int32_t dimension = 0;      // CB_Var_Dim
    std::int32_t unita = 0;          // CB_Var_Unit
    std::int32_t vife = 0;           // CB_VIFE
    std::int32_t bacnet_data_type = 0; // CB_BACnet_DataType
    std::int32_t post_operation = 0;   // CB_PostOpe
    bool bcd_to_int = false;         // CB_BCDtoINT
    bool by_position = false;        // laid out "By Position": the BACnet data type box is shown
};

// True when a "Type of  Data in VIFE" variable with this VIFE position may have a
// post operation (38, 39 and 51 to 69).
bool Check_VIFE_PostOpe(std::int32_t vife);

// The variable button's checks in order: storage number (327), tariff (328),
// variable length (329), position (330), engineering unit (331), "String" needs
// "Variable Length" (332), post operation allowed (333, 334, 335). When they pass,
// `variable` with every field taken from the page (what the page does not show of
// it, such as its kept attributes, stays); a length that is not an integer is 0.
[[nodiscard]] std::expected<TVariabile, int> Controllo_Dati_New_Var(const VariablePageInput& page,
                                                                    TVariabile variable = {});

} // namespace tessaril
