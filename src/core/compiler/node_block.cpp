/*
 * Writes and reads the node blocks. append_node_records lays out three consecutive sections: all
 * node records, then all variable records, then the VIF text bytes. Each node record holds the
 * address of its first variable record, and each variable record holds the address of its VIF
 * text, every address being base plus offset in the block. wired_node_block puts a header in front
 * pointing at the first node and at the trailer position, and appends the trailer only when a
 * MeterLine is given. The wireless block holds records only, at base 0. read_meters reverses the
 * record writing at the places that locate_node_records reports.
 */
#include "core/compiler/node_block.h"

#include "core/bank_image/bank_layout.h"

namespace tessaril::compiler {
namespace {

std::uint8_t data_field_code(std::uint8_t dimension)
{
    // Dimensions past the end of kDataFieldByDimension all get kDataFieldOther.
    return dimension < std::size(kDataFieldByDimension) ? kDataFieldByDimension[dimension]
                                                        : kDataFieldOther;
}

std::uint8_t dimension_of_data_field(std::uint8_t code, std::size_t at_offset)
{
    // Dimension 1 comes first among those stored as code 2, as any position past the list does.
    for (std::uint8_t dimension = 0; dimension < std::size(kDataFieldByDimension); ++dimension)
        if (kDataFieldByDimension[dimension] == code)
            return dimension;
    // A code that no dimension of the table gives stops reading, with the record offset and the
    // code in the message.
    throw ImageFault("the variable record at offset " + std::to_string(at_offset) + " holds the data-field code "
                     + std::to_string(code) + ", which no dimension gives");
}

void put_node_record(std::span<std::uint8_t> block, std::size_t at_offset, const TMBus_Nodo& m,
                     std::uint32_t first_variable_address)
{
    using namespace node_record;
    put(block, at(kIdType, at_offset), m.ID_Type);
    put(block, at(kId, at_offset), m.ID);
    put(block, at(kVariableCount, at_offset), m.Vars.size());
    // first_variable_address is already absolute (base included); the caller computes it.
    put(block, at(kFirstVariable, at_offset), first_variable_address);
    put(block, at(kSndNke, at_offset), m.SND_NKE);
    put(block, at(kResetApp, at_offset), m.Reset_App);
    put(block, at(kNodeState, at_offset), m.Node_State);
    put(block, at(kNodeStateOffset, at_offset), m.Offsets.Add_NS);
    put(block, at(kIdentNum, at_offset), m.Ident_Num);
    put(block, at(kIdentNumOffset, at_offset), m.Offsets.Add_IN);
    put(block, at(kBcdToIntIn, at_offset), m.BCDtoINT_IN);
    put(block, at(kSwapIn, at_offset), m.Swap_IN);
    put(block, at(kVarType, at_offset), m.Var_Type);
    put(block, at(kCutAfter, at_offset), m.Cut_After);
}

void put_variable_record(std::span<std::uint8_t> block, std::size_t at_offset,
                         const TMBus_Variabile& v, std::uint32_t vif_address)
{
    using namespace variable_record;
    put(block, at(kTypeOfData, at_offset), v.Type_Of_Data);
    put(block, at(kFunctionField, at_offset), v.Function_Field);
    put(block, at(kDataField, at_offset), data_field_code(v.Dimension));
    put(block, at(kDataOffset, at_offset), v.data_offset);
    put(block, at(kUnita, at_offset), v.Unita);
    put(block, at(kStorageNum, at_offset), v.Storage_Num);
    put(block, at(kTarif, at_offset), v.Tarif);
    put(block, at(kVife, at_offset), v.VIFE);
    put(block, at(kBcdToInt, at_offset), v.BCDtoINT);
    put(block, at(kLength, at_offset), v.Length);
    // A variable without text writes length 0, and its address still points at the current end of
    // the VIF section.
    put(block, at(kLenVifAscii, at_offset), v.Len_VIF_ASCII());
    put(block, at(kAddressVifAscii, at_offset), vif_address);
    put(block, at(kPosition, at_offset), v.Position);
    put(block, at(kPostOpe, at_offset), v.Post_Ope);
}

template <typename Value>
Value number_at(Bytes block, const Field& field, std::size_t at_offset)
{
    // read_number's result is cast to the width the caller asks for, so a byte field read as
    // uint8_t keeps only its low 8 bits.
    return static_cast<Value>(read_number(block, at(field, at_offset)));
}

TMBus_Variabile read_variable_record(const NodeBlockPlace& place, std::size_t at_offset)
{
    using namespace variable_record;
    const auto byte = [&](const Field& field) { return number_at<std::uint8_t>(place.block, field, at_offset); };
    TMBus_Variabile v;
    v.Type_Of_Data = byte(kTypeOfData);
    v.Function_Field = byte(kFunctionField);
    v.Dimension = dimension_of_data_field(byte(kDataField), at_offset);
    v.data_offset = number_at<std::uint32_t>(place.block, kDataOffset, at_offset);
    v.Unita = byte(kUnita);
    v.Storage_Num = number_at<std::uint32_t>(place.block, kStorageNum, at_offset);
    v.Tarif = number_at<std::uint32_t>(place.block, kTarif, at_offset);
    v.VIFE = byte(kVife);
    v.BCDtoINT = byte(kBcdToInt);
    v.Length = byte(kLength);
    // The block's base goes along with the offset, since the stored VIF address includes the base
    // the block was written at.
    v.VIF_ASCII = plain_text_vif(place.block, place.base, at_offset);
    v.Position = byte(kPosition);
    v.Post_Ope = byte(kPostOpe);
    return v;
}

TMBus_Nodo read_node_record(const NodeBlockPlace& place, std::size_t at_offset)
{
    using namespace node_record;
    const auto byte = [&](const Field& field) { return number_at<std::uint8_t>(place.block, field, at_offset); };
    // Vars stays empty here; read_meters appends the variables at the offsets located for this
    // node.
    TMBus_Nodo m;
    m.ID_Type = byte(kIdType);
    m.ID = number_at<std::uint32_t>(place.block, kId, at_offset);
    m.SND_NKE = byte(kSndNke);
    m.Reset_App = byte(kResetApp);
    m.Node_State = byte(kNodeState);
    m.Offsets.Add_NS = number_at<std::uint32_t>(place.block, kNodeStateOffset, at_offset);
    m.Ident_Num = byte(kIdentNum);
    m.Offsets.Add_IN = number_at<std::uint32_t>(place.block, kIdentNumOffset, at_offset);
    m.BCDtoINT_IN = byte(kBcdToIntIn);
    m.Swap_IN = byte(kSwapIn);
    m.Var_Type = byte(kVarType);
    m.Cut_After = byte(kCutAfter);
    return m;
}

std::size_t variable_count(std::span<const TMBus_Nodo> meters)
{
    std::size_t count = 0;
    for (const auto& m : meters)
        count += m.Vars.size();
    return count;
}

std::size_t vif_bytes(std::span<const TMBus_Nodo> meters)
{
    std::size_t count = 0;
    for (const auto& m : meters)
        for (const auto& v : m.Vars)
            count += v.Len_VIF_ASCII();
    return count;
}

void put_wired_trailer(std::span<std::uint8_t> block, std::size_t at_offset, const MeterLine& line,
                       std::size_t node_count)
{
    using namespace wired_trailer;
    put(block, at(kMeterBaud, at_offset), static_cast<std::uint32_t>(line.baud_index));
    put(block, at(kMeterPar, at_offset), static_cast<std::uint32_t>(line.parity));
    put(block, at(kMeterReqDelay, at_offset), static_cast<std::uint32_t>(line.request_delay));
    put(block, at(kNsErrorCode, at_offset), static_cast<std::uint32_t>(line.ns_error_code));
    // The node count is the number of meters written, not taken from the MeterLine.
    put(block, at(kNodeCount, at_offset), node_count);
    // The request delay is written a second time into its own field.
    put(block, at(kMeterReqDelay32, at_offset), static_cast<std::uint32_t>(line.request_delay));
}

} // namespace

std::size_t node_records_size(std::span<const TMBus_Nodo> meters)
{
    // For example, 2 meters with 3 variables whose VIF lengths are 0, 4 and 0 take 2 node records,
    // 3 variable records and 4 bytes.
    return meters.size() * node_record::kSize + variable_count(meters) * variable_record::kSize
           + vif_bytes(meters);
}

void append_node_records(std::vector<std::uint8_t>& block, std::span<const TMBus_Nodo> meters,
                         std::uint32_t base)
{
    // Appending starts at the block's current size, so bytes already present, such as a header,
    // are kept and counted in every address.
    const std::size_t first_node = block.size();
    block.resize(first_node + node_records_size(meters));
    // Variable records start after all node records, and VIF bytes start after all variable
    // records; both cursors advance across meters.
    std::size_t next_variable = first_node + meters.size() * node_record::kSize;
    std::size_t next_vif = next_variable + variable_count(meters) * variable_record::kSize;
    for (std::size_t i = 0; i < meters.size(); ++i) {
        const auto& m = meters[i];
        // A meter without variables still gets an address: the place where the next variable
        // record would go.
        put_node_record(block, first_node + i * node_record::kSize, m,
                        static_cast<std::uint32_t>(base + next_variable));
        for (const auto& v : m.Vars) {
            put_variable_record(block, next_variable, v, static_cast<std::uint32_t>(base + next_vif));
            // The text is copied reversed, so "ABC" is stored as "CBA".
            std::copy(v.VIF_ASCII.rbegin(), v.VIF_ASCII.rend(), block.begin() + next_vif);
            next_variable += variable_record::kSize;
            // The cursor advances by Len_VIF_ASCII, the same length written into the record, so
            // the addresses stay in step with the bytes copied.
            next_vif += v.Len_VIF_ASCII();
        }
    }
}

std::vector<TMBus_Nodo> read_meters(const NodeBlockPlace& place)
{
    std::vector<TMBus_Nodo> meters;
    // Each located node carries its own record offset and the offsets of its variable records.
    for (const auto& at_node : locate_node_records(place)) {
        auto m = read_node_record(place, at_node.offset);
        for (const auto at_variable : at_node.variables)
            m.Vars.push_back(read_variable_record(place, at_variable));
        meters.push_back(std::move(m));
    }
    return meters;
}

std::size_t wired_node_block_size(std::span<const TMBus_Nodo> meters, bool with_trailer)
{
    // Must agree with what wired_node_block produces: header, records, and the trailer only when
    // one is given.
    return wired_header::kSize + node_records_size(meters) + (with_trailer ? wired_trailer::kSize : 0);
}

std::vector<std::uint8_t> wired_node_block(std::span<const TMBus_Nodo> meters, std::uint32_t base,
                                           const std::optional<MeterLine>& line)
{
    // The header is zero-filled first and only written after the records are appended, because the
    // trailer address depends on the final record size.
    std::vector<std::uint8_t> block(wired_header::kSize);
    append_node_records(block, meters, base);
    const std::size_t trailer = block.size();
    put(block, wired_header::kMarker, wired_header::kMarkerValue);
    // The first node follows the header directly, at base + wired_header::kSize.
    put(block, wired_header::kFirstNode, base + wired_header::kSize);
    // The trailer address is written even without a line; it then points at the end of the
    // records.
    put(block, wired_header::kTrailer, base + trailer);
    if (line) {
        block.resize(trailer + wired_trailer::kSize);
        put_wired_trailer(block, trailer, *line, meters.size());
    }
    return block;
}

std::vector<std::uint8_t> wireless_node_block(std::span<const TMBus_Nodo> meters)
{
    std::vector<std::uint8_t> block;
    // Base 0 makes every address an offset from the start of the block.
    append_node_records(block, meters, 0);
    return block;
}

} // namespace tessaril::compiler
