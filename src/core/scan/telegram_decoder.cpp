/*
 * Decodes wired meter response frames into TSlave_MBus and TVariable_MBus entries. Decode_Frame
 * first checks the frame with Frame_Accepted. For the first frame of a meter, it reads the fixed
 * header into a new slave. It then passes the record area to Decode_Records, which repeats
 * read_record, classify, make_variable and interpret until the records end. The returned flag
 * tells whether the meter announced a further frame, in which case the caller sends that frame
 * with the same slave index. BCD_Value and Trova_Man are standalone helpers for BCD values and
 * manufacturer letters.
 */
#include "core/scan/telegram_decoder.h"

#include "core/common/byte_reader.h"
#include "core/common/text_codec.h"
#include "core/scan/mbus_wire.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace tessaril {
namespace {

// Caps a DIFE or VIFE chain. RawRecord's arrays have this size, so read_chain refuses an eleventh
// extension instead of overrunning them.
constexpr std::size_t kMaxExtensions = 10;

struct DataFieldRow {
    std::uint8_t bytes;
    std::string_view text;
    bool bcd;
};

// Data field codes (DIF & 0x0F): bytes read, text, fixed BCD. Code 13 takes its
// length from the LVAR byte.
constexpr DataFieldRow kDataFields[16] = {
    {0, "", false},
    {1, "8 Bit Integer", false},
    {2, "16 Bit Integer", false},
    {3, "24 Bit Integer", false},
    {4, "32 Bit Integer", false},
    {4, "32 Bit Real", false},
    {6, "48 Bit Integer", false},
    {8, "64 Bit Integer", false},
    {0, "", false},
    {1, "2 Digit BCD", true},
    {2, "4 Digit BCD", true},
    {3, "6 Digit BCD", true},
    {4, "8 Digit BCD", true},
    {0, "", false},
    {6, "12 Digit BCD", true},
    {0, "Special Function", false},
};

constexpr std::uint8_t kVariableLength = 13;

// Together, `first`, `digits_per_byte` and `suffix` produce both the data length and the
// description of variable-length data.
struct LvarRow {
    std::uint8_t first;
    std::uint8_t last;
    std::string_view prefix;
    int digits_per_byte; // 0: the text carries no number
    std::string_view suffix;
};

// Variable-length data by the LVAR byte: the length is LVAR - first (LVAR itself
// for ASCII, 0 for the reserved range).
constexpr LvarRow kLvarRows[] = {
    {0x00, 0xBF, "Variable Length - ASCII String with ", 1, "characters"},
    {0xC0, 0xCF, "Variable Length - Positive BCD Number with ", 2, " digits"},
    {0xD0, 0xDF, "Variable Length - Negative BCD Number with ", 2, " digits"},
    {0xE0, 0xEF, "Variable Length - Binary Number with ", 1, " Bytes"},
    {0xF0, 0xFA, "Variable Length - Floating Point Number with ", 1, " Bytes"},
    {0xFB, 0xFF, "Variable Length - Reserved", 0, ""},
};

// The rows cover 0x00 to 0xFF without gaps, so every LVAR byte matches a row and the dereference
// never reaches the end.
const LvarRow& lvar_row(std::uint8_t lvar)
{
    return *std::find_if(std::begin(kLvarRows), std::end(kLvarRows),
                         [lvar](const LvarRow& r) { return lvar >= r.first && lvar <= r.last; });
}

// For example, LVAR 0xC4 gives 4 bytes, 0x05 gives 5 bytes, and 0xFC gives 0.
std::size_t lvar_length(std::uint8_t lvar)
{
    const auto& r = lvar_row(lvar);
    return r.digits_per_byte == 0 ? 0 : lvar - r.first;
}

std::string lvar_text(std::uint8_t lvar)
{
    // For example, 0xC4 gives "Variable Length - Positive BCD Number with 8 digits", because each
    // BCD byte holds two digits.
    const auto& r = lvar_row(lvar);
    if (r.digits_per_byte == 0)
        return std::string(r.prefix);
    return std::string(r.prefix) + std::to_string(lvar_length(lvar) * r.digits_per_byte) +
           std::string(r.suffix);
}

// These texts are indexed by the DIF's function field, bits 4 and 5, so the index is 0 to 3.
constexpr std::string_view kFunctionTexts[4] = {
    "Istantaneous value", "Maximum value", "Minimum value", "Value during error state",
};

const char kHex[] = "0123456789ABCDEF";

// Appends two upper-case hex digits, high nibble first.
void append_hex(std::string& out, std::uint8_t b)
{
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
}

// "$3B $22 " for the bytes 3B 22.
std::string dollar_list(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve(bytes.size() * 4);
    for (const auto b : bytes) {
        out += '$';
        append_hex(out, b);
        out += ' ';
    }
    return out;
}

// One data record as read from the frame, before interpretation.
struct RawRecord {
    // `unit_text` and `data` are spans into the frame, so a RawRecord must not outlive the frame
    // it was read from.
    std::uint8_t dif = 0;
    std::array<std::uint8_t, kMaxExtensions> difes{};
    std::size_t dife_count = 0;
    std::uint8_t vif = 0;
    std::span<const std::uint8_t> unit_text;
    std::array<std::uint8_t, kMaxExtensions> vifes{};
    std::size_t vife_count = 0;
    std::uint8_t lvar = 0;
    std::size_t nbyte = 0;
    std::span<const std::uint8_t> data;
};

// Reads an extension chain (DIFEs or VIFEs) while the extension bit is set. False
// when the frame ends first or the chain is longer than kMaxExtensions.
bool read_chain(ByteReader& in, std::array<std::uint8_t, kMaxExtensions>& chain,
                std::size_t& count)
{
    // The byte that ends the chain, with bit 7 clear, is stored and counted too. The count is not
    // reset here, so each chain must start from a fresh count of 0.
    std::uint8_t b = 0;
    do {
        if (count == kMaxExtensions)
            return false;
        const auto next = in.u8();
        if (!next)
            return false;
        b = *next;
        chain[count++] = b;
    } while (b & 0x80);
    return true;
}

bool is_special_dif(std::uint8_t dif)
{
    // These DIFs are followed by neither DIFEs nor a VIF.
    return dif == 0x0F || dif == 0x1F || dif == 0x2F;
}

// Reads one record; nothing when it runs past the frame or an extension chain is
// too long, which ends the record loop.
std::optional<RawRecord> read_record(ByteReader& in)
{
    RawRecord r;
    // Unchecked read: the caller only calls this while the reader is not at its end.
    r.dif = *in.u8();
    if (!is_special_dif(r.dif)) {
        if ((r.dif & 0x80) && !read_chain(in, r.difes, r.dife_count))
            return std::nullopt;
        const auto vif = in.u8();
        if (!vif)
            return std::nullopt;
        r.vif = *vif;
        // A plain-text VIF (0x7C, or 0xFC when it has extensions) is followed by a length byte and
        // that many characters, and these come before any VIFEs. A missing length byte, or text
        // running past the frame, ends decoding.
        if ((r.vif & 0x7F) == 0x7C) {
            const auto length = in.u8();
            const auto text = length ? in.take(*length) : std::nullopt;
            if (!text)
                return std::nullopt;
            r.unit_text = *text;
        }
        if ((r.vif & 0x80) && !read_chain(in, r.vifes, r.vife_count))
            return std::nullopt;
    }
    // A special DIF gives field 0x0F, whose table entry reads no data bytes.
    const std::uint8_t field = r.dif & 0x0F;
    r.nbyte = kDataFields[field].bytes;
    // For code 13 the LVAR byte comes after the VIF chain, and it replaces the table's byte count.
    if (field == kVariableLength) {
        const auto lvar = in.u8();
        if (!lvar)
            return std::nullopt;
        r.lvar = *lvar;
        r.nbyte = lvar_length(r.lvar);
    }
    // Data running past the record area yields nothing rather than a short record.
    const auto data = in.take(r.nbyte);
    if (!data)
        return std::nullopt;
    r.data = *data;
    return r;
}

enum class RecordOutcome { Keep, Skip, End, EndMoreFollows };

// What the loop does with a record, by its DIF and VIF.
RecordOutcome classify(const RawRecord& r)
{
    // The record's bytes are already consumed at this point, so Skip simply moves on to the next
    // record.
    if (r.dif == 0x0F)
        return RecordOutcome::End;
    if (r.dif == 0x1F)
        return RecordOutcome::EndMoreFollows;
    if (r.dif == 0x2F)
        return RecordOutcome::Skip;
    const std::uint8_t field = r.dif & 0x0F;
    if (field == 0x0F)
        return (r.dif & 0x80) ? RecordOutcome::Skip : RecordOutcome::End;
    // Field code 8 and VIF 0x7E or 0xFE also stop decoding; any records after them are not read.
    if (field == 8 || r.vif == 0x7E || r.vif == 0xFE)
        return RecordOutcome::End;
    return RecordOutcome::Keep;
}

void fill_addressing(const RawRecord& r, TVariable_MBus& v)
{
    std::uint32_t unit = 0, tariff = 0, storage = 0;
    // DIFEs are walked from the last to the first, so the first DIFE lands in the lowest bits.
    // Each DIFE adds 1 unit bit, 2 tariff bits and 4 storage bits, and the DIF's bit 6 becomes the
    // lowest storage bit. For example, DIF 0xC4 with DIFE 0x12 gives unit 0, tariff 1 and storage
    // 2 × 2 + 1 = 5.
    for (std::size_t i = r.dife_count; i-- > 0;) {
        const auto dife = r.difes[i];
        unit = unit * 2 + ((dife >> 6) & 1);
        tariff = tariff * 4 + ((dife >> 4) & 3);
        storage = storage * 16 + (dife & 0x0F);
    }
    storage = storage * 2 + ((r.dif >> 6) & 1);
    v.storage_number = static_cast<std::int32_t>(storage);
    v.tarif = static_cast<std::uint16_t>(tariff);
    v.device = static_cast<std::uint16_t>(unit);
    v.function_fild = (r.dif >> 4) & 3;
}

TVariable_MBus make_variable(const RawRecord& r)
{
    const std::uint8_t field = r.dif & 0x0F;
    TVariable_MBus v;
    // The BCD flag comes from the fixed table only, so variable-length BCD (code 13) is not
    // flagged.
    v.Is_BCD = kDataFields[field].bcd;
    v.DataFieldStr = field == kVariableLength ? lvar_text(r.lvar)
                                              : std::string(kDataFields[field].text);
    v.DIF = '$';
    append_hex(v.DIF, r.dif);
    v.dimension = field;
    v.nbyte = static_cast<std::int32_t>(r.nbyte);
    fill_addressing(r, v);
    // The lists include the chain's terminating byte, so one DIFE 0x10 gives "$10 ".
    v.DIFE = dollar_list({r.difes.data(), r.dife_count});
    v.VIF = r.vif;
    if ((r.vif & 0x7F) == 0x7C) {
        // The unit characters are reversed to reading order before cp1252_to_utf8 converts them.
        const std::string text(r.unit_text.rbegin(), r.unit_text.rend());
        v.VIF_ASCII = cp1252_to_utf8(text);
    }
    v.VIFE = dollar_list({r.vifes.data(), r.vife_count});
    // totdati keeps the received byte order with no separators. For example, the bytes 78 56 34 12
    // give "78563412".
    v.totdati.reserve(r.data.size() * 2);
    for (const auto b : r.data)
        append_hex(v.totdati, b);
    return v;
}

void interpret(const RawRecord& r, TVariable_MBus& v)
{
    RecordBytes bytes;
    // The data bytes and VIFEs are copied into RecordBytes' arrays, because Decode_Value_Info
    // takes them there rather than as spans.
    std::copy(r.data.begin(), r.data.end(), bytes.App_Data_Val.begin());
    std::copy_n(r.vifes.begin(), r.vife_count, bytes.App_Vife_Val.begin());
    const std::uint8_t first_vife = r.vife_count > 0 ? r.vifes[0] : 0;
    // Only the first VIFE is passed as a separate argument, or 0 when there is none; the whole
    // chain is in `bytes`.
    Decode_Value_Info(r.vif, first_vife, v, v.nbyte, r.lvar, r.dif & 0x0F, bytes);
    // The function text is set after Decode_Value_Info, and the & 3 keeps the index inside
    // kFunctionTexts.
    v.FunctionFieldStr = kFunctionTexts[v.function_fild & 3];
}

} // namespace

bool Frame_Accepted(std::span<const std::uint8_t> frame)
{
    const auto len = frame.size();
    // More than 21 bytes are required: the 19 bytes through the fixed header plus the checksum and
    // stop byte, and at least one record byte. Both length bytes must agree, and the frame must
    // have both start bytes and the stop byte.
    if (len <= 21 || frame[0] != mbus::kLongStart || frame[3] != mbus::kLongStart ||
        frame[1] != frame[2] || frame[len - 1] != mbus::kStop)
        return false;
    // The checksum covers index 4 up to the byte before the checksum, which is len - 6 bytes.
    return mbus::checksum(frame.subspan(4, len - 6)) == frame[len - 2];
}

// Returns false only for the "more follows" DIF. The end of the data, a record that cannot be
// read, or an end marker all count as the meter's last frame.
bool Decode_Records(std::vector<TVariable_MBus>& list, std::span<const std::uint8_t> records,
                    std::ptrdiff_t last_index)
{
    if (last_index < 0)
        return true;
    // Limits reading to the record bytes up to last_index; a larger index is clamped to the span.
    const auto count = std::min(records.size(), static_cast<std::size_t>(last_index) + 1);
    ByteReader in(records.first(count));
    while (!in.at_end()) {
        const auto record = read_record(in);
        if (!record)
            return true;
        switch (classify(*record)) {
        case RecordOutcome::End:
            return true;
        case RecordOutcome::EndMoreFollows:
            return false;
        case RecordOutcome::Skip:
            continue;
        case RecordOutcome::Keep:
            break;
        }
        // The variable is placed in the list first and then filled in place by interpret.
        auto& variable = list.emplace_back(make_variable(*record));
        interpret(*record, variable);
    }
    return true;
}

std::expected<DecodedFrame, std::string> Decode_Frame(WiredSlaveList& slaves,
                                                      std::optional<std::size_t> index,
                                                      std::span<const std::uint8_t> frame)
{
    if (!Frame_Accepted(frame))
        return std::unexpected(std::string("the frame is not an acceptable response frame"));
    // With an index, the frame's records are appended to that slave as a further frame of the same
    // meter. The index must already exist.
    if (index && *index >= slaves.size())
        return std::unexpected("no slave " + std::to_string(*index) + " in the list");
    if (!index) {
        ByteReader header(frame);
        header.seek(5);
        TSlave_MBus slave;
        // These reads cannot fail, because Frame_Accepted guarantees more than 21 bytes. Byte 5 is
        // the primary address, and bytes 7 to 10 are the little-endian identification number.
        // Manufacturer, version and medium follow.
        slave.Primary_Addresss = *header.u8();
        header.seek(7);
        const auto id = static_cast<std::uint32_t>(*header.le(4));
        char text[12];
        // The identification number is printed in hexadecimal with at least two digits and no
        // padding to eight. For example, the bytes 78 56 34 12 give "12345678".
        std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(id));
        slave.Secondary_Addresss = text;
        slave.Manufacture = static_cast<std::int32_t>(*header.le(2));
        slave.Version = *header.u8();
        slave.Medium = *header.u8();
        slave.descManufacture = Trova_Man(slave.Manufacture);
        slaves.push_back(std::move(slave));
        index = slaves.size() - 1;
    }
    // Records start at byte 19 and exclude the checksum and stop byte. The last index passed, size
    // - 22, is their final position, so a 40-byte frame passes 19 record bytes and index 18.
    const auto records = frame.subspan(19, frame.size() - 21);
    const bool last = Decode_Records(slaves[*index].List_Var, records,
                                     static_cast<std::ptrdiff_t>(frame.size()) - 22);
    return DecodedFrame{*index, last};
}

std::int64_t BCD_Value(std::size_t n, std::span<const std::uint8_t> data)
{
    // Bytes come least significant first, and within each byte the low nibble comes first. When
    // the last byte has F as its high nibble, the value read so far is negated. For example,
    // {0x34, 0x12} gives 1234, while {0x34, 0xF2} gives -234. An n of 0 gives 0.
    n = std::min(n, data.size());
    // Unsigned arithmetic: nibbles A to F count with their values, and a long run of
    // them wraps instead of overflowing.
    std::uint64_t value = 0;
    std::uint64_t scale = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = data[i];
        value += (x & 0x0F) * scale;
        scale *= 10;
        if (i == n - 1 && (x >> 4) == 0x0F)
            return static_cast<std::int64_t>(0 - value);
        value += (x >> 4) * scale;
        scale *= 10;
    }
    return static_cast<std::int64_t>(value);
}

std::string Trova_Man(std::int32_t code)
{
    // Ceiling division of a (possibly negative) code by a power of two.
    const auto ceil_div = [](std::int64_t a, std::int64_t b) {
        return a >= 0 ? (a + b - 1) / b : -((-a) / b);
    };
    const std::int64_t c = code;
    // Each letter takes 5 bits, and its value plus 64 is its character code. For example, 11309
    // gives 'K' (75), remainder 45, then 'A' (65) and 'M' (77), so "KAM". Any result outside A to
    // Z becomes '?'.
    const std::int64_t l1 = 63 + ceil_div(c, 1024);
    const std::int64_t r = c - (l1 - 64) * 1024;
    const std::int64_t l2 = 63 + ceil_div(r, 32);
    const std::int64_t l3 = r - (l2 - 64) * 32 + 64;
    std::string letters;
    for (const auto l : {l1, l2, l3})
        letters += (l >= 'A' && l <= 'Z') ? static_cast<char>(l) : '?';
    return letters;
}

} // namespace tessaril
