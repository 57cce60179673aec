// Every telegram of the meter corpus through `tessaril-cli decode`: real meters'
// frames decode to their records, broken frames are refused or end cleanly.

#include "scan_programs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace tessaril {
namespace {

namespace fs = std::filesystem;
using scan_e2e::run_program;

const fs::path kCorpus = fs::path(TESSARIL_CORPUS_DIR) / "mbus-telegrams";
// The decode output of every corpus frame, "folder/name", a tab, then the line, as
// the decoder gave it before the departures listed below.
const fs::path kRecordedDecoding = fs::path(TESSARIL_CORPUS_DIR) / "scan" / "corpus_decoded.tsv";

struct CorpusFrame {
    fs::path hex;
    std::string dir;  // test-frames, error-frames or unsupported-frames
    std::string name; // file name without .hex

    std::string key() const { return dir + "/" + name; }
};

std::vector<CorpusFrame> corpus_frames()
{
    std::vector<CorpusFrame> frames;
    for (const auto& entry : fs::recursive_directory_iterator(kCorpus))
        if (entry.path().extension() == ".hex")
            frames.push_back({entry.path(), entry.path().parent_path().filename().string(),
                              entry.path().stem().string()});
    std::sort(frames.begin(), frames.end(),
              [](const auto& a, const auto& b) { return a.hex < b.hex; });
    return frames;
}

// The frame as one input line: files may wrap a frame over several lines.
std::string one_line(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

// Frames whose records this decoder reads differently from the corpus's own
// decoding, and why.
const std::map<std::string, std::pair<std::size_t, const char*>> kKnownDifferences = {
    {"example_binary16_lvar",
     {2, "LVAR 0xF0 reads as a floating-point number of 0 bytes, so its 16 bytes decode "
         "as a further record"}},
    {"manual_frame2", {0, "CI 0x73 (fixed data): every frame is read with the CI 0x72 header"}},
    {"sen_pollusonic_2", {1, "CI 0x73 (fixed data): every frame is read with the CI 0x72 header"}},
};

// The corpus's records that this decoder keeps: all but manufacturer data and
// the "more records follow" marker.
std::vector<pugi::xml_node> kept_records(const pugi::xml_document& doc)
{
    std::vector<pugi::xml_node> records;
    for (const auto record : doc.child("MBusData").children("DataRecord")) {
        const std::string function = record.child_value("Function");
        if (function != "Manufacturer specific" && function != "More records follow")
            records.push_back(record);
    }
    return records;
}

int function_code(const std::string& text)
{
    static const std::map<std::string, int> codes = {
        {"Instantaneous value", 0}, {"Actual value", 0}, {"Maximum value", 1},
        {"Minimum value", 2}, {"Value during error state", 3}};
    return codes.at(text);
}

// Quantities whose value the corpus's normalised output states in the same unit
// (21: the unit is the meter's own text).
bool comparable(const QJsonObject& v)
{
    static const std::set<int> types = {0, 2, 6, 8, 12, 13, 14, 15, 21};
    if (!types.contains(v["type_data"].toInt()) || !v["VIFE"].toString().isEmpty())
        return false;
    // BCD nibbles A to F count with their values here; the corpus reads them otherwise.
    const auto data = v["totdati"].toString();
    return !v["Is_BCD"].toBool() ||
           std::all_of(data.begin(), data.end(), [](QChar c) { return c.isDigit(); });
}

class DecodeCorpus : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        frames = corpus_frames();
        std::string input = "# the meter corpus, one frame per line\n\n";
        for (const auto& frame : frames)
            input += one_line(frame.hex) + "\n";
        run = run_program("tessaril-cli", {"decode"}, QByteArray::fromStdString(input));

        // Lines refused as hex are reported on standard error with their number
        // (the frames start on line 3); every other line has one JSON object.
        std::set<std::size_t> refused_lines;
        const std::regex refusal("line ([0-9]+):");
        const std::string err = run.err.toStdString();
        for (auto it = std::sregex_iterator(err.begin(), err.end(), refusal);
             it != std::sregex_iterator(); ++it)
            refused_lines.insert(std::stoul((*it)[1]) - 3);
        std::istringstream out(run.out.toStdString());
        std::string line;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (refused_lines.contains(i)) {
                refused.insert(frames[i].name);
                continue;
            }
            std::getline(out, line);
            lines[frames[i].key()] = line;
            decoded[frames[i].name] = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        }
    }

    static inline std::vector<CorpusFrame> frames;
    static inline scan_e2e::Run run;
    static inline std::set<std::string> refused;
    static inline std::map<std::string, std::string> lines; // by CorpusFrame::key()
    static inline std::map<std::string, QJsonObject> decoded;
};

std::map<std::string, std::string> recorded_decoding()
{
    std::map<std::string, std::string> recorded;
    std::ifstream in(kRecordedDecoding);
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos)
            recorded[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return recorded;
}

// The records whose value text differs from the recording, and the text now.
struct ValueDeparture {
    const char* frame;
    qsizetype record;
    const char* value;
};

const ValueDeparture kValueDepartures[] = {
    // The data of a plain-text VIF (7C / FC) is a number; its text is only the unit.
    {"error-frames/premature_end_of_var_vif1", 1, "45.64"},
    {"error-frames/premature_end_of_var_vif1", 2, "45.52"},
    {"error-frames/too_long_var_vif", 1, "45.64"},
    {"error-frames/too_long_var_vif", 2, "45.52"},
    {"test-frames/ACW_Itron-CYBLE-M-Bus-14", 3, "2516"},
    {"test-frames/EDC", 17, "3571"},
    {"test-frames/EDC", 18, "413"},
    {"test-frames/EDC", 19, "1"},
    {"test-frames/EDC", 20, "1"},
    {"test-frames/ELV-Elvaco-CMa10", 1, "54.1"},
    {"test-frames/ELV-Elvaco-CMa10", 2, "33.64"},
    {"test-frames/ELV-Elvaco-CMa10", 3, "73.63"},
    {"test-frames/THI_cma10", 1, "46.6"},
    {"test-frames/THI_cma10", 2, "37.82"},
    {"test-frames/THI_cma10", 3, "51.22"},
    {"test-frames/elv_temp_humid", 1, "45.64"},
    {"test-frames/elv_temp_humid", 2, "45.52"},
    {"test-frames/elv_temp_humid", 3, "58.12"},
    {"test-frames/itron_cyble_m-bus_v1.4_cold_water", 3, "4050"},
    {"test-frames/itron_cyble_m-bus_v1.4_gas", 3, "4050"},
    {"test-frames/itron_cyble_m-bus_v1.4_water", 3, "4338"},
    // A variable-length ASCII string is its text, last character received first.
    {"test-frames/ACW_Itron-CYBLE-M-Bus-14", 1, "09LA076755"},
    {"test-frames/LGB_G350", 2, "G0017591208205814"},
    {"test-frames/itron_cyble_m-bus_v1.4_water", 1, "TEST CYBLE"},
    {"test-frames/siemens_rvd235", 2, "RVD235"},
    {"test-frames/siemens_water", 6, "WFH21"},
    {"test-frames/siemens_wfh21", 6, "WFH21"},
};

// The records with VIFEs after a manufacturer-specific VIFE (FF): the texts of
// those VIFEs are no longer appended to the description.
const std::pair<const char*, std::vector<qsizetype>> kManufacturerVifeRecords[] = {
    {"test-frames/EMU_EMU-Professional-375-M-Bus", {5, 6, 7, 9, 10, 11, 13, 14, 15, 16, 17, 18,
                                                    19, 20, 21, 22, 23, 24}},
    {"test-frames/FIN-Finder-7E.23.8.230.0020", {2, 3, 4, 5}},
    {"test-frames/SBC_Saia-Burgess-ALE3", {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18}},
    {"test-frames/electricity-meter-1", {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18}},
    {"test-frames/electricity-meter-2", {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18}},
};

constexpr std::string_view kManufacturerVifeText =
    " - Next VIFEs and Data of This Block Are Manufacturer Specific";

// Sets `field` of variable `record` of a decoded frame; false when the frame has no
// such variable or the field already held `value`.
bool depart(QJsonObject& frame, qsizetype record, const char* field, const QString& value)
{
    auto variables = frame["List_Var"].toArray();
    if (record >= variables.size())
        return false;
    auto variable = variables[record].toObject();
    if (variable[field].toString() == value)
        return false;
    variable[field] = value;
    variables[record] = variable;
    frame["List_Var"] = variables;
    return true;
}

// The recording with the departures applied, for the frames they touch.
std::map<std::string, QJsonObject> departed_frames(const std::map<std::string, std::string>& recorded)
{
    std::map<std::string, QJsonObject> frames;
    const auto frame = [&](const std::string& key) -> QJsonObject& {
        if (!frames.contains(key))
            frames[key] = QJsonDocument::fromJson(QByteArray::fromStdString(recorded.at(key))).object();
        return frames[key];
    };
    for (const auto& d : kValueDepartures)
        EXPECT_TRUE(depart(frame(d.frame), d.record, "ValueStr", d.value))
            << d.frame << " record " << d.record << " does not depart from the recording";
    for (const auto& [key, records] : kManufacturerVifeRecords) {
        for (const auto record : records) {
            auto& f = frame(key);
            const auto text = f["List_Var"][record]["Desc_Type_Data"].toString().toStdString();
            const auto end = text.find(kManufacturerVifeText);
            if (end == std::string::npos) {
                ADD_FAILURE() << key << " record " << record << " has no manufacturer-specific VIFE";
                continue;
            }
            const auto cut = text.substr(0, end + kManufacturerVifeText.size());
            EXPECT_TRUE(depart(f, record, "Desc_Type_Data", QString::fromStdString(cut)))
                << key << " record " << record << " does not depart from the recording";
        }
    }
    return frames;
}

TEST_F(DecodeCorpus, EveryFrameDecodesAsRecordedApartFromTheListedRecords)
{
    const auto recorded = recorded_decoding();
    ASSERT_FALSE(recorded.empty()) << kRecordedDecoding;
    EXPECT_EQ(recorded.size(), lines.size());
    const auto departed = departed_frames(recorded);
    for (const auto& [key, line] : lines) {
        const auto expected = recorded.find(key);
        ASSERT_NE(expected, recorded.end()) << key << " is not in " << kRecordedDecoding;
        if (const auto d = departed.find(key); d != departed.end()) {
            EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object(), d->second)
                << key;
            continue;
        }
        const auto differ = std::mismatch(line.begin(), line.end(), expected->second.begin(),
                                          expected->second.end());
        EXPECT_TRUE(line == expected->second)
            << key << " differs from the recording from column " << (differ.first - line.begin())
            << ": " << line.substr(static_cast<std::size_t>(differ.first - line.begin()), 120);
    }
}

TEST_F(DecodeCorpus, EveryFrameIsDecodedOrRefusedWithoutACrash)
{
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exit_code, 3) << "one corpus file holds a lone hex digit";
    EXPECT_EQ(refused, (std::set<std::string>{"manual_frame1"})) << run.err.toStdString();
    for (const auto& frame : frames) {
        if (refused.contains(frame.name))
            continue;
        ASSERT_TRUE(decoded.contains(frame.name)) << frame.name;
        EXPECT_TRUE(decoded[frame.name].contains("accepted")) << frame.name;
    }
}

TEST_F(DecodeCorpus, RealMetersDecodeToTheirRecords)
{
    std::size_t values_compared = 0;
    for (const auto& frame : frames) {
        if (frame.dir != "test-frames")
            continue;
        SCOPED_TRACE(frame.name);
        const auto& json = decoded[frame.name];
        ASSERT_TRUE(json["accepted"].toBool());
        const auto variables = json["List_Var"].toArray();

        pugi::xml_document xml, norm;
        ASSERT_TRUE(xml.load_file((kCorpus / frame.dir / (frame.name + ".xml")).c_str()));
        // A value of blanks is a text of blanks, not an empty one.
        ASSERT_TRUE(norm.load_file((kCorpus / frame.dir / (frame.name + ".norm.xml")).c_str(),
                                   pugi::parse_default | pugi::parse_ws_pcdata_single));
        const auto records = kept_records(xml);
        const auto norm_records = kept_records(norm);

        if (const auto known = kKnownDifferences.find(frame.name); known != kKnownDifferences.end()) {
            EXPECT_EQ(static_cast<std::size_t>(variables.size()), known->second.first)
                << known->second.second;
            continue;
        }
        const auto slave = xml.child("MBusData").child("SlaveInformation");
        // Both texts are the identification number's digits; ours keeps at least two.
        EXPECT_EQ(std::stoul(json["Secondary_Addresss"].toString().toStdString()),
                  std::stoul(slave.child_value("Id")));
        // A letter out of A to Z is "?" here.
        std::string letters = slave.child_value("Manufacturer");
        std::replace_if(letters.begin(), letters.end(), [](char c) { return c < 'A' || c > 'Z'; }, '?');
        EXPECT_EQ(json["descManufacture"].toString().toStdString(), letters);
        EXPECT_EQ(json["Version"].toInt(), std::stoi(slave.child_value("Version")));
        ASSERT_EQ(static_cast<std::size_t>(variables.size()), records.size());

        for (std::size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE("record " + std::to_string(i));
            const auto v = variables[static_cast<qsizetype>(i)].toObject();
            EXPECT_EQ(v["function_fild"].toInt(), function_code(records[i].child_value("Function")));
            EXPECT_EQ(v["storage_number"].toInteger(),
                      std::stoll(records[i].child_value("StorageNumber")));
            if (records[i].child("Tariff")) {
                EXPECT_EQ(v["tarif"].toInt(), std::stoi(records[i].child_value("Tariff")));
                EXPECT_EQ(v["device"].toInt(), std::stoi(records[i].child_value("Device")));
            }
            if (v["DataFieldStr"].toString().startsWith("Variable Length - ASCII String")) {
                EXPECT_EQ(v["ValueStr"].toString().toStdString(), norm_records[i].child_value("Value"));
                continue;
            }
            if (!comparable(v))
                continue;
            const double expected = std::stod(norm_records[i].child_value("Value"));
            const double value = std::stod(v["ValueStr"].toString().toStdString());
            // The normalised output prints six decimals.
            EXPECT_NEAR(value, expected, std::max(1e-6, 1e-9 * std::fabs(expected)))
                << v["Desc_Type_Data"].toString().toStdString();
            ++values_compared;
        }
    }
    // Energies, volumes, powers, flows and temperatures of the corpus are compared.
    EXPECT_GT(values_compared, 400u);
}

TEST_F(DecodeCorpus, BrokenFramesAreRefusedOrEndCleanly)
{
    for (const auto& frame : frames) {
        if (frame.dir == "test-frames" || refused.contains(frame.name))
            continue;
        SCOPED_TRACE(frame.name);
        const auto& json = decoded[frame.name];
        if (!json["accepted"].toBool()) {
            EXPECT_EQ(json.size(), 1);
            continue;
        }
        // An accepted broken frame decodes the records before the break.
        for (const auto& v : json["List_Var"].toArray())
            EXPECT_FALSE(v.toObject()["DIF"].toString().isEmpty());
    }
    // The short application-error replies are no response frames at all.
    EXPECT_FALSE(decoded["application_busy"]["accepted"].toBool());
    EXPECT_FALSE(decoded["too_many_difes"]["accepted"].toBool());
}

TEST(DecodeCommand, ReadsAFileAndNamesAMissingOne)
{
    const auto missing = run_program("tessaril-cli", {"decode", "/nonexistent/frames.hex"});
    EXPECT_EQ(missing.exit_code, 3);
    EXPECT_TRUE(missing.err.contains("/nonexistent/frames.hex"));

    const auto usage = run_program("tessaril-cli", {"decode", "a", "b"});
    EXPECT_EQ(usage.exit_code, 1);

    const auto file = fs::temp_directory_path() / "tessaril_scan_e2e_frames.hex";
    std::ofstream(file) << "# two frames\n68 03 03 68 73 FF 50 C2 16\n"
                        << one_line(kCorpus / "test-frames" / "ACW_Itron-BM-plus-m.hex") << "\n";
    const auto decoded = run_program("tessaril-cli", {"decode", QString::fromStdString(file.string())});
    fs::remove(file);
    EXPECT_EQ(decoded.exit_code, 0);
    const auto lines = decoded.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], R"({"accepted": false})");
    const auto json = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_TRUE(json["last_telegram"].toBool());
    EXPECT_EQ(json["Secondary_Addresss"].toString(), "11490378");
    const auto first = json["List_Var"].toArray().at(0).toObject();
    EXPECT_EQ(first["Desc_Type_Data"].toString(), "Fabrication No");
    EXPECT_EQ(first["DIF"].toString(), "$0C");
    EXPECT_EQ(first["VIF"].toInt(), 0x78);
    EXPECT_TRUE(first["Is_BCD"].toBool());
}

} // namespace
} // namespace tessaril
