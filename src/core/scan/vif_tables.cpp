/*
 * Maps the code bytes of a record's VIF and VIFEs to table rows that carry a description, a type
 * index, a scaling and a form. There are four tables: the primary VIF, the extensions after VIF
 * 0xFD, the extensions after VIF 0xFB, and the combinable VIFEs. Each is turned at compile time
 * into a 128-slot map from code to row position, so each find_ function masks off bit 7, does one
 * array read, and returns null for a code no row covers. Decode_Value_Info picks the table by the
 * VIF and reads text, index, scaling and form from the row found. It also uses the two small lists
 * here for the text of a 0x7C sub-code and of a date VIF by data field.
 */
#include "core/scan/vif_tables.h"

#include <array>
#include <cstddef>

namespace tessaril {
namespace {

// The scaling of every row built by row() or one() without a scale argument.
constexpr CodeScale kUnscaled{0, 0};
// Each scale helper pairs a bit mask with an offset, and each mask is as wide as the run of codes
// sharing one offset: 0x07 for the eight codes 0x00 to 0x07 of Energy Wh, 0x03 for the four codes
// 0x58 to 0x5B of Flow Temperature, 0x01 for the FB pairs such as 0x00 to 0x01, and 0x0F for the
// sixteen codes of the volt and ampere rows.
constexpr CodeScale n_from(int offset) { return {0x07, static_cast<std::int8_t>(offset)}; }
constexpr CodeScale m_from(int offset) { return {0x03, static_cast<std::int8_t>(offset)}; }
constexpr CodeScale j_from(int offset) { return {0x01, static_cast<std::int8_t>(offset)}; }
constexpr CodeScale q_from(int offset) { return {0x0F, static_cast<std::int8_t>(offset)}; }

// A row for the inclusive code range first to last, all codes sharing one text, index, scaling and
// form; row_map gives each code of the range the same row position.
constexpr CodeRow row(std::uint8_t first, std::uint8_t last, std::string_view text,
                      std::uint16_t index, CodeScale scale = kUnscaled,
                      CodeForm form = CodeForm::Number)
{
    return {first, last, text, index, scale, form};
}
// A row for a single code, with the same default scaling and form as row(). The correction rows
// 0x70 to 0x77 each carry the same n_from(-6), so only the code's own low three bits, 0 for 0x70
// up to 7 for 0x77, tell them apart.
constexpr CodeRow one(std::uint8_t code, std::string_view text, std::uint16_t index,
                      CodeScale scale = kUnscaled, CodeForm form = CodeForm::Number)
{
    return {code, code, text, index, scale, form};
}

// Primary VIF table, by VIF & 0x7F.
constexpr CodeRow kPrimaryVif[] = {
    row(0x00, 0x07, "Energy Wh", 0, n_from(-3)),
    row(0x08, 0x0F, "Energy J", 1, n_from(0)),
    row(0x10, 0x17, "Volume m3", 2, n_from(-6)),
    row(0x18, 0x1F, "Mass kg", 3, n_from(-3)),
    one(0x20, "On Time Seconds", 4),
    one(0x21, "On Time Minutes", 4),
    one(0x22, "On Time Hours", 4),
    one(0x23, "On Time Days", 4),
    one(0x24, "Operating Time Seconds", 5),
    one(0x25, "Operating Time Minutes", 5),
    one(0x26, "Operating Time Hours", 5),
    one(0x27, "Operating Time Days", 5),
    row(0x28, 0x2F, "Power W", 6, n_from(-3)),
    row(0x30, 0x37, "Power J/h", 7, n_from(0)),
    row(0x38, 0x3F, "Volume Flow m3/h", 8, n_from(-6)),
    row(0x40, 0x47, "Volume Flow ext. m3/min", 9, n_from(-7)),
    row(0x48, 0x4F, "Volume Flow ext. m3/s", 10, n_from(-9)),
    row(0x50, 0x57, "Mass Flow kg/h", 11, n_from(-3)),
    row(0x58, 0x5B, "Flow Temperature °C", 12, m_from(-3)),
    row(0x5C, 0x5F, "Return Temperature °C", 13, m_from(-3)),
    row(0x60, 0x63, "Temperature Difference K", 14, m_from(-3)),
    row(0x64, 0x67, "External Temperature °C", 15, m_from(-3)),
    row(0x68, 0x6B, "Pressure bar", 16, m_from(-3)),
    row(0x6C, 0x6D, "", 20, kUnscaled, CodeForm::Date),
    one(0x6E, "Units for H.C.A.", 22),
    one(0x6F, "", kNoIndex),
    one(0x70, "Averaging Duration Seconds", 17),
    one(0x71, "Averaging Duration Minutes", 17),
    one(0x72, "Averaging Duration Hours", 17),
    one(0x73, "Averaging Duration Days", 17),
    one(0x74, "Actuality Duration Seconds", 18),
    one(0x75, "Actuality Duration Minutes", 18),
    one(0x76, "Actuality Duration Hours", 18),
    one(0x77, "Actuality Duration Days", 18),
    one(0x78, "Fabrication No", 23),
    one(0x79, "Identification", 24),
    one(0x7A, "Bus Address", 25),
    one(0x7B, "", 19),
    one(0x7C, "Vif in following String", 21),
    one(0x7D, "", 19),
    one(0x7F, "Manufacturer Specific", kNoIndex),
};

// Extension table after VIF 0xFD, by the first VIFE & 0x7F.
constexpr CodeRow kFdVife[] = {
    row(0x00, 0x03, "Credit of (currency units)", 1, m_from(-3)),
    row(0x04, 0x07, "Debit of (currency units)", 2, m_from(-3)),
    one(0x08, "Unique message Identification", 3),
    one(0x09, "Device Type", 4),
    one(0x0A, "Manufacturer", 5),
    one(0x0B, "Parameter Set Identification", 6),
    one(0x0C, "Model Version", 7),
    one(0x0D, "Hardware Version Number", 8),
    one(0x0E, "Metrology (Firmware) Version Number", 9),
    one(0x0F, "Other Software Version Number", 10),
    one(0x10, "Customer LOcation", 11),
    one(0x11, "Customer", 12),
    one(0x12, "Access Code User", 13),
    one(0x13, "Access Code Operator", 14),
    one(0x14, "Access Code System Operator", 15),
    one(0x15, "Access Code Developer", 16),
    one(0x16, "Password", 17),
    one(0x17, "Error Flag (Binary)", 18),
    one(0x18, "Error Mask", 19),
    one(0x19, "Security Key", 126),
    one(0x1A, "Digital Output (Binary)", 20),
    one(0x1B, "Digital Input (Binary)", 21),
    one(0x1C, "Baudrate [Baud]", 22),
    one(0x1D, "Responce Delay Time [Bit-Times]", 23),
    one(0x1E, "Retry", 24),
    one(0x1F, "Remote Control (Device Specific e.g. Gas Value)", 127),
    one(0x20, "First Storage Number for Cyclic Storage", 25),
    one(0x21, "Last Storage Number for Cyclic Storage", 26),
    one(0x22, "Size of Storage Block", 27),
    one(0x24, "Storage Interval Second(s)", 28),
    one(0x25, "Storage Interval Minute(s)", 28),
    one(0x26, "Storage Interval Hour(s)", 28),
    one(0x27, "Storage Interval Day(s)", 28),
    one(0x28, "Storage Interval Month(s)", 29),
    one(0x29, "Storage Interval Year(s)", 30),
    one(0x2A, "Operator Specific Data", 128),
    one(0x2B, "Time Point Second (0 to 59)", 129),
    one(0x2C, "Duration Since Last Readout Second(s)", 31),
    one(0x2D, "Duration Since Last Readout Minute(s)", 31),
    one(0x2E, "Duration Since Last Readout Hour(s)", 31),
    one(0x2F, "Duration Since Last Readout Day(s)", 31),
    one(0x30, "Start (Date/Time) of Tariff", 32),
    one(0x31, "Duration of Tariff Minute(s)", 33),
    one(0x32, "Duration of Tariff Hour(s)", 33),
    one(0x33, "Duration of Tariff Day(s)", 33),
    one(0x34, "Period of Tariff Second(s)", 34),
    one(0x35, "Period of Tariff Minute(s)", 34),
    one(0x36, "Period of Tariff Hour(s)", 34),
    one(0x37, "Period of Tariff Day(s)", 34),
    one(0x38, "Period of Tariff Month(s)", 35),
    one(0x39, "Period of Tariff Year(s)", 36),
    one(0x3A, "Dimensionless / No VIF", 37),
    one(0x3B, "Data Container for Wireless M-Bus Protocol", 130),
    one(0x3C, "Period of Nominal Data Transmissions Second(s)", 131),
    one(0x3D, "Period of Nominal Data Transmissions Minute(s)", 131),
    one(0x3E, "Period of Nominal Data Transmissions Hour(s)", 131),
    one(0x3F, "Period of Nominal Data Transmissions Day(s)", 131),
    row(0x40, 0x4F, "Electric Units Volts", 38, q_from(-9)),
    row(0x50, 0x5F, "Electric Units A", 39, q_from(-12)),
    one(0x60, "Reset Counter", 40),
    one(0x61, "Cumulation Counter", 41),
    one(0x62, "Control Signal", 42),
    one(0x63, "Day of Week", 43),
    one(0x64, "Week Number", 44),
    one(0x65, "Time Point of Day Change", 45),
    one(0x66, "State of Parameter Activation", 46),
    one(0x67, "Special Supplier Information", 47),
    one(0x68, "Duration Since Last Cumulation Hour(s)", 48),
    one(0x69, "Duration Since Last Cumulation Day(s)", 48),
    one(0x6A, "Duration Since Last Cumulation Month(s)", 48),
    one(0x6B, "Duration Since Last Cumulation Year(s)", 48),
    one(0x6C, "Operating Time Battery Hour(s)", 49),
    one(0x6D, "Operating Time Battery Day(s)", 49),
    one(0x6E, "Operating Time Battery Month(s)", 49),
    one(0x6F, "Operating Time Battery Year(s)", 49),
    one(0x70, "Date and Time of Battery Change", 50),
    one(0x71, "RF Level Units: dBm", 132),
    one(0x72, "Daylight Savings (Beginning, Ending, Deviation) Data Type K", 133),
    one(0x73, "Listening Window Management Data Type L", 134),
    one(0x74, "Remaining Battery Life Time (Days)", 135),
    one(0x75, "Number Times the Meter Was Stopped", 136),
};

// Extension table after VIF 0xFB, by the first VIFE & 0x7F. The rows without a
// scaling give no factor, even where the text names one.
constexpr CodeRow kFbVife[] = {
    row(0x00, 0x01, "Energy MWh", 51, j_from(-1)),
    row(0x02, 0x03, "Reactive Energy kVARh", 137, j_from(0)),
    row(0x04, 0x05, "Apparent Energy kVAh", 138, j_from(0)),
    row(0x08, 0x09, "Energy GJ", 52, j_from(-1)),
    row(0x0C, 0x0F, "Energy MCal", 139, m_from(-1)),
    row(0x10, 0x11, "Volume m3", 53, j_from(2)),
    row(0x14, 0x17, "Reactive Power kVAR", 140, m_from(-3)),
    row(0x18, 0x19, "Volume t", 54, j_from(2)),
    row(0x1A, 0x1B, "Relative Humidity %", 141, j_from(-1)),
    one(0x20, "Volume Feet 3", 142),
    one(0x21, "Volume 0,1 Feet 3", 55),
    one(0x22, "Volume 0,1 American Gallon", 56),
    one(0x23, "Volume 1 American Gallon", 57),
    one(0x24, "Volume Flow 0,001 American Gallon/min", 58),
    one(0x25, "Volume Flow 1 American Gallon/min", 59),
    one(0x26, "Volume Flow 1 American Gallon/h", 60),
    row(0x28, 0x29, "Power MW", 61, j_from(-1)),
    one(0x2A, "Phase U-U (Volt. to Volt.)", 143),
    one(0x2B, "Phase U-I (Volt. to Current)", 144),
    row(0x2C, 0x2F, "Frequency Hz", 145, m_from(-3)),
    row(0x30, 0x31, "Power GJ/h", 62, j_from(-1)),
    row(0x34, 0x37, "Apparent Power kVA", 146, m_from(-3)),
    row(0x58, 0x5B, "Flow Temperature °F", 63, m_from(-3)),
    row(0x5C, 0x5F, "Return Temperature °F", 64, m_from(-3)),
    row(0x60, 0x63, "Temperature Difference °F", 65, m_from(-3)),
    row(0x64, 0x67, "External Temperature °F", 66, m_from(-3)),
    row(0x70, 0x73, "Cold / Warm Temperature Limit °F", 67, m_from(-3)),
    row(0x74, 0x77, "Cold / Warm Temperature Limit °C", 68, m_from(-3)),
    row(0x78, 0x7F, "Cum. Max. of Active Power W", 69, n_from(-3)),
};

// A scaling whose mask is 0, so it takes no bits from the code, with an offset of 3; only the
// combinable VIFE 0x7D uses it.
constexpr CodeScale kThousand{0, 3};

// Combinable VIFE table, by VIFE & 0x7F: each text is appended to the description.
constexpr CodeRow kCombinableVife[] = {
    // Record errors.
    one(0x00, " - None", 108),
    one(0x01, " - Too Many DIFEs", 109),
    one(0x02, " - Storage Number not Implemented", 110),
    one(0x03, " - Unit Number not Implemented", 111),
    one(0x04, " - Tariff Number not Implemented", 112),
    one(0x05, " - Function not Implemented", 113),
    one(0x06, " - Data Class not Implemented", 114),
    one(0x07, " - Data Size not Implemented", 115),
    one(0x0B, " - Too Many VIFEs", 116),
    one(0x0C, " - Illegal VIF-Group", 117),
    one(0x0D, " - Illegal VIF-Exponent", 118),
    one(0x0E, " - VIF / DIF Mismatch", 119),
    one(0x0F, " - Unimplemented Action", 120),
    one(0x15, " - No Data Available (Undefined Value)", 121),
    one(0x16, " - Data Overflow", 122),
    one(0x17, " - Data Underflow", 123),
    one(0x18, " - Data Error", 124),
    one(0x1C, " - Premature End of Record", 125),
    // Per-unit and qualifiers.
    one(0x20, " - Per Second", 70),
    one(0x21, " - Per Minute", 71),
    one(0x22, " - Per Hour", 72),
    one(0x23, " - Per Day", 73),
    one(0x24, " - Per Week", 74),
    one(0x25, " - Per Month", 75),
    one(0x26, " - Per Year", 76),
    one(0x27, " - Per Revolution / Measurement", 77),
    one(0x28, " - Increment per Input Pulse on Input Channel 0", 78),
    one(0x29, " - Increment per Input Pulse on Input Channel 1", 78),
    one(0x2A, " - Increment per Output Pulse on Output Channel 0", 79),
    one(0x2B, " - Increment per Output Pulse on Output Channel 1", 79),
    one(0x2C, " - Per Liter", 80),
    one(0x2D, " - Per m3", 81),
    one(0x2E, " - Per kg", 82),
    one(0x2F, " - Per K (Kelvin)", 83),
    one(0x30, " - Per kWh", 84),
    one(0x31, " - Per GJ", 85),
    one(0x32, " - Per kW", 86),
    one(0x33, " - Per (K*l)(Kelvin * Litre)", 87),
    one(0x34, " - Per V (Volt)", 88),
    one(0x35, " - Per (A) (Ampere)", 89),
    one(0x36, " - Multiplied by s", 90),
    one(0x37, " - Multiplied by s / V", 91),
    one(0x38, " - Multiplied by s / A", 92),
    one(0x39, " - Start Date (/Time) of", 93),
    one(0x3A, " - VIF Contains Uncorrect Unit or Value at Metering Conditions Instead of "
              "Converted Unit", 94),
    one(0x3B, " - Accumulation Only if Positive Contributions (Forward Flow Contribution)", 95),
    one(0x3C, " - Accumulation of abs Value Only if Negative Contributions (Backward Flow)", 96),
    one(0x3D, " - Reserved for Alternate non-metric Unit System (according to Annex C)", 147),
    one(0x3E, " - Value at Base Conditions", 148),
    // Limits.
    one(0x40, " - Lower Limit Value", 97),
    one(0x41, " - # of Exceeds of Lower Limit", 98),
    one(0x42, " - Date(/Time) of Begin of First Lower Limit Exceed", 99, kUnscaled, CodeForm::Date),
    one(0x43, " - Date(/Time) of End of First Lower Limit Exceed", 99, kUnscaled, CodeForm::Date),
    one(0x46, " - Date(/Time) of Begin of Last Lower Limit Exceed", 99, kUnscaled, CodeForm::Date),
    one(0x47, " - Date(/Time) of End of Last Lower Limit Exceed", 99, kUnscaled, CodeForm::Date),
    one(0x48, " - Upper Limit Value", 97),
    one(0x49, " - # of Exceeds of Upper Limit", 98),
    one(0x4A, " - Date(/Time) of Begin of First Upper Limit Exceed", 99, kUnscaled, CodeForm::Date),
    one(0x4B, " - Date(/Time) of End of First Upper Limit Exceed", 99, kUnscaled, CodeForm::Date),
    one(0x4E, " - Date(/Time) of Begin of Last Upper Limit Exceed", 99, kUnscaled, CodeForm::Date),
    one(0x4F, " - Date(/Time) of End of Last Upper Limit Exceed", 99, kUnscaled, CodeForm::Date),
    one(0x50, " - Duration 00 of First Lower Limit Exceed", 100),
    one(0x51, " - Duration 01 of First Lower Limit Exceed", 100),
    one(0x52, " - Duration 02 of First Lower Limit Exceed", 100),
    one(0x53, " - Duration 03 of First Lower Limit Exceed", 100),
    one(0x54, " - Duration 00 of Last Lower Limit Exceed", 100),
    one(0x55, " - Duration 01 of Last Lower Limit Exceed", 100),
    one(0x56, " - Duration 02 of Last Lower Limit Exceed", 100),
    one(0x57, " - Duration 03 of Last Lower Limit Exceed", 100),
    one(0x58, " - Duration 00 of First Upper Limit Exceed", 100),
    one(0x59, " - Duration 01 of First Upper Limit Exceed", 100),
    one(0x5A, " - Duration 02 of First Upper Limit Exceed", 100),
    one(0x5B, " - Duration 03 of First Upper Limit Exceed", 100),
    one(0x5C, " - Duration 00 of Last Upper Limit Exceed", 100),
    one(0x5D, " - Duration 01 of Last Upper Limit Exceed", 100),
    one(0x5E, " - Duration 02 of Last Upper Limit Exceed", 100),
    one(0x5F, " - Duration 03 of Last Upper Limit Exceed", 100),
    one(0x60, " - Duration 00 of First", 101),
    one(0x61, " - Duration 01 of First", 101),
    one(0x62, " - Duration 02 of First", 101),
    one(0x63, " - Duration 03 of First", 101),
    one(0x64, " - Duration 00 of Last", 101),
    one(0x65, " - Duration 01 of Last", 101),
    one(0x66, " - Duration 02 of Last", 101),
    one(0x67, " - Duration 03 of Last", 101),
    one(0x68, " - Value During Lower Limit Exceed", 149),
    one(0x69, " - Leakage Values", 150),
    one(0x6A, " - Date(/Time) of Begin of First", 102, kUnscaled, CodeForm::Date),
    one(0x6B, " - Date(/Time) of End of First", 102, kUnscaled, CodeForm::Date),
    one(0x6C, " - Value During Upper Limit Exceed", 149),
    one(0x6D, " - Overflow Values", 151),
    one(0x6E, " - Date(/Time) of Begin of Last", 102, kUnscaled, CodeForm::Date),
    one(0x6F, " - Date(/Time) of End of Last", 102, kUnscaled, CodeForm::Date),
    // Corrections.
    one(0x70, " - Moltiplicative Correction Factor: 10^(-6)", 103, n_from(-6)),
    one(0x71, " - Moltiplicative Correction Factor: 10^(-5)", 103, n_from(-6)),
    one(0x72, " - Moltiplicative Correction Factor: 10^(-4)", 103, n_from(-6)),
    one(0x73, " - Moltiplicative Correction Factor: 10^(-3)", 103, n_from(-6)),
    one(0x74, " - Moltiplicative Correction Factor: 10^(-2)", 103, n_from(-6)),
    one(0x75, " - Moltiplicative Correction Factor: 10^(-1)", 103, n_from(-6)),
    one(0x76, " - Moltiplicative Correction Factor: 10^(0)", 103, n_from(-6)),
    one(0x77, " - Moltiplicative Correction Factor: 10^(1)", 103, n_from(-6)),
    one(0x78, " - Additive Correction Constant: 10^(-3) * Unit of VIF", 104, m_from(-3)),
    one(0x79, " - Additive Correction Constant: 10^(-2) * Unit of VIF", 104, m_from(-3)),
    one(0x7A, " - Additive Correction Constant: 10^(-1) * Unit of VIF", 104, m_from(-3)),
    one(0x7B, " - Additive Correction Constant: 10^(0) * Unit of VIF", 104, m_from(-3)),
    one(0x7C, "", 0, kUnscaled, CodeForm::SubCode),
    one(0x7D, " - Multiplicative Cerrection Factor: 10^(3)", 105, kThousand),
    one(0x7E, " - Future Value", 106),
    one(0x7F, " - Next VIFEs and Data of This Block Are Manufacturer Specific", 107),
};

// One entry of the list read after a combinable VIFE 0x7C; unlike CodeRow it has one code and no
// index, scaling or form, so a sub-code only adds text to the description.
struct SubCodeRow {
    // Compared with the sub-code masked to seven bits, so a sub-code byte 0x81 finds the entry for
    // 1.
    std::uint8_t code;
    std::string_view text;
};

// Sub-codes after the combinable VIFE 0x7C, by sub-code & 0x7F.
constexpr SubCodeRow kSubCodes[] = {
    {1, " - At Phase L1"},
    {2, " - At Phase L2"},
    {3, " - At Phase L3"},
    {4, " - At Neutral (N)"},
    {5, " - Between Phase L1 and L2"},
    {6, " - Between Phase L2 and L3"},
    {7, " - Between Phase L3 and L1"},
    {16, " - Accumulation of abs. Value for Both Positive and Negative Contribution "
         "(Absolute Count)"},
};

// The date VIFs 0x6C and 0x6D share one primary row with empty text, so their description is
// chosen here by the data field code, which sets which date or time form the data holds.
struct DateVifRow {
    // The codes 2, 4, 3 and 6, the same data field codes Date_Text formats as types G, F, J and I.
    std::uint8_t data_field;
    std::string_view text;
};

// Descriptions of the date VIFs 0x6C / 0x6D by data field code.
constexpr DateVifRow kDateVifTexts[] = {
    {2, "Time Point Date (Type G)"},
    {4, "Time Point Date and Time (Type F)"},
    {3, "Time Point Extended Time Point (Type J)"},
    {6, "Time Point Extended Date and Time Point (Type I)"},
};

// Marks a map slot that no row covers. Row positions are stored in a byte, so every position must
// stay below this value, or a real row would read as missing.
constexpr std::uint8_t kNoRow = 0xFF;

// A code-to-row map of a table, built when the program is compiled.
template <std::size_t N>
constexpr std::array<std::uint8_t, 128> row_map(const CodeRow (&rows)[N])
{
    // A table of 255 rows or more would give a row position equal to kNoRow or one that does not
    // fit the byte, so such a table fails to compile.
    static_assert(N < kNoRow);
    // Every slot starts as kNoRow, so a code in a table's gaps, such as 0x7E of the primary table
    // or 0x23 of the FD table, looks up to null.
    std::array<std::uint8_t, 128> map{};
    map.fill(kNoRow);
    // Each code of each row's inclusive range gets that row's position; a code in two rows keeps
    // the later one, and every last code must be at most 0x7F to stay inside the map. The counter
    // is unsigned rather than a byte, so a range ending at 0x7F, as in the primary, FB and
    // combinable tables, stops after it instead of wrapping. In kPrimaryVif, codes 0x10 to 0x17
    // all map to 2, the Volume m3 row.
    for (std::size_t i = 0; i < N; ++i)
        for (unsigned code = rows[i].first; code <= rows[i].last; ++code)
            map[code] = static_cast<std::uint8_t>(i);
    return map;
}

// Built as constant expressions, so row_map's static_assert is checked when compiling and the
// lookups need no work at start-up.
constexpr auto kPrimaryMap = row_map(kPrimaryVif);
constexpr auto kFdMap = row_map(kFdVife);
constexpr auto kFbMap = row_map(kFbVife);
constexpr auto kCombinableMap = row_map(kCombinableVife);

// The row pointer returned points into a static table, so it stays valid for the whole run and the
// caller never frees it.
template <std::size_t N>
const CodeRow* lookup(const CodeRow (&rows)[N], const std::array<std::uint8_t, 128>& map,
                      std::uint8_t code)
{
    // Bit 7 is the extension flag of a VIF or VIFE, not part of the code, so it is masked off
    // before indexing; this also keeps the index inside the 128 slots. For example, 0x93 and 0x13
    // both read slot 0x13 and get row 2, Volume m3.
    const auto at = map[code & 0x7F];
    return at == kNoRow ? nullptr : &rows[at];
}

} // namespace

// Decode_Value_Info passes the whole VIF here, bit 7 included. VIF 0xFD masks to 0x7D and VIF 0xFB
// to 0x7B, both rows with empty text and index 19, whose description the FD or FB extension row
// then replaces.
const CodeRow* find_primary_vif(std::uint8_t code) { return lookup(kPrimaryVif, kPrimaryMap, code); }
// A first VIFE after 0xFD that no row covers, such as 0x23, gives null, and Decode_Value_Info then
// sets the description to Reserved.
const CodeRow* find_fd_vife(std::uint8_t code) { return lookup(kFdVife, kFdMap, code); }
const CodeRow* find_fb_vife(std::uint8_t code) { return lookup(kFbVife, kFbMap, code); }
// A code with no row, such as 0x08, gives null, for which Decode_Value_Info appends " - Reserved".
// The row for 0x7C has the SubCode form, which makes it read the following VIFE through
// combinable_sub_code_text instead of appending this row's text.
const CodeRow* find_combinable_vife(std::uint8_t code)
{
    return lookup(kCombinableVife, kCombinableMap, code);
}

// A linear search of the eight sub-codes, each listed once. An unknown sub-code gives an empty
// view, so appending it leaves the description as it was.
std::string_view combinable_sub_code_text(std::uint8_t sub_code)
{
    for (const auto& sub : kSubCodes)
        if (sub.code == (sub_code & 0x7F))
            return sub.text;
    return {};
}

// Supplies the description the 0x6C / 0x6D row leaves empty. Any data field code other than 2, 4,
// 3 and 6, such as 1, gives an empty view, so that record's description stays empty.
std::string_view date_vif_description(std::uint8_t data_field)
{
    for (const auto& date : kDateVifTexts)
        if (date.data_field == data_field)
            return date.text;
    return {};
}

} // namespace tessaril
