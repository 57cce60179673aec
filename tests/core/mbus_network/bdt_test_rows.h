/*
 * bdt_row builds a BdtRow from five strings in field order Enable, IP_Address, SubNet_Mask, Port,
 * Mnemonic. PrintTo lets gtest show a failing row as those five quoted fields.
 */
#pragma once
// Small helpers shared by the broadcast table tests.

#include "core/mbus_network/bdt_row.h"

#include <ostream>

namespace tessaril {

inline BdtRow bdt_row(const char* enable, const char* ip, const char* mask, const char* port,
                      const char* mnemonic)
{
    return BdtRow{enable, ip, mask, port, mnemonic};
}

inline void PrintTo(const BdtRow& row, std::ostream* out)
{
    *out << "{\"" << row.Enable << "\", \"" << row.IP_Address << "\", \"" << row.SubNet_Mask
         << "\", \"" << row.Port << "\", \"" << row.Mnemonic << "\"}";
}

} // namespace tessaril
