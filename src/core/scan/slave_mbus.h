#pragma once
// The records a scan decodes: one TSlave_MBus per meter found, one
// TVariable_MBus per data record kept from its response frames.

#include "core/scan/record_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaril {

// Type-of-data index of a record whose VIF has no type.
inline constexpr std::uint16_t kNoTypeData = 65535;

// The data field code (`dimension`) of variable-length data, whose length and kind
// the LVAR byte gives.
inline constexpr std::uint8_t kVariableLength = 13;

struct TVariable_MBus {
    std::uint8_t dimension = 0;        // data field code: low nibble of the DIF
    std::uint16_t function_fild = 0;   // 0 instantaneous, 1 maximum, 2 minimum, 3 error state
    std::int64_t storage_number = 0;
    std::uint16_t tarif = 0;
    std::uint16_t device = 0;          // subunit
    std::int32_t nbyte = 0;            // data length in bytes
    std::uint8_t VIF = 0;
    std::string VIFE;                  // "$3B $22 "
    std::string DIF;                   // "$04"
    std::string DIFE;                  // "$10 "
    std::string totdati;               // data bytes as hex, in received order
    std::string VIF_ASCII;             // plain-text unit, characters reversed
    std::uint16_t type_data = kNoTypeData;
    std::int32_t Type_Data_Vife = 0;
    RecordText Desc_Type_Data;
    std::string ValueStr;
    RecordText FunctionFieldStr;
    RecordText DataFieldStr;
    bool Is_BCD = false;
    // Check state of the variable's node in the result tree; empty until the tree is built.
    std::optional<bool> Node;
};

struct TSlave_MBus {
    std::uint16_t Primary_Addresss = 0;
    std::string Secondary_Addresss;    // identification number as upper-case hex, >= 2 digits
    std::int32_t Manufacture = 0;
    std::int32_t Version = 0;
    std::int32_t Medium = 0;
    std::string descManufacture;       // three letters of Manufacture
    std::vector<TVariable_MBus> List_Var;
    // Check state of the slave's node in the result tree; empty until the tree is built.
    std::optional<bool> Node;
};

// The wired slave list: every meter a scan read, in the order found.
using WiredSlaveList = std::vector<TSlave_MBus>;

} // namespace tessaril
