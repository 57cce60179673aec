// The BACnet EDE export: object list, numbering, names and the file itself.

#include "core/common/maker.h"
#include "core/common/safe_file.h"
#include "core/ede/ede_export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const EdeTime kWritten{2026, 4, 3, 7, 5, 9};

// The unit defaults to 95, which every object without its own unit carries in the expected lines.
TVariabile variable(std::string description, std::int32_t type_of_data, std::uint16_t unit = 95)
{
    TVariabile v;
    v.Description = std::move(description);
    v.Type_Of_Data = type_of_data;
    v.BACnet_EngUnit = unit;
    return v;
}

// Node_State and Ident_Num set to 1 add the NS_ and IN_ objects ahead of the variables, and
// primary address 5 gives the "P-5" in each keyname.
TNodo boiler()
{
    TNodo node;
    node.Description = "Boiler";
    node.Node_ID_Primary = 5;
    node.Node_State = 1;
    node.Ident_Num = 1;
    node.Var_List = {variable("Energy", 0, 18), variable("Flow", 12, 62)};
    return node;
}

// Joins the seven product-layout fields, each followed by ';', so whole lines can be compared.
std::vector<std::string> lines_of(const std::vector<TBACnet_EDE_Obj>& objects)
{
    std::vector<std::string> lines;
    for (const auto& o : objects)
        lines.push_back(o.Keyname + ";" + o.DevObjInstance + ";" + o.ObjectName + ";" + o.ObjectType + ";"
                        + o.ObjectInstance + ";" + o.Description + ";" + o.UnitCode + ";");
    return lines;
}

TEST(EdeExport, BoilerExample)
{
    // The instance text goes into the keyname and device column, and the number into the
    // "Dev47808" names.
    const EdeSettings settings{"47808", 47808, false};
    const std::vector<TNodo> nodes{boiler()};
    // Keynames are instance, address, name and per-type instance joined by '_'. The NS and IN
    // objects are type 48, both variables type 0, and the four type-14 device objects end the
    // list.
    EXPECT_EQ(lines_of(ede_objects(settings, nodes)),
              (std::vector<std::string>{
                  "47808_P-5_NS_Boiler_0;47808;NS_Boiler;48;0;NS_Boiler;95;",
                  "47808_P-5_IN_Boiler_1;47808;IN_Boiler;48;1;IN_Boiler;95;",
                  "47808_P-5_Energy_0;47808;Energy;0;0;Energy;18;",
                  "47808_P-5_Flow_1;47808;Flow;0;1;Flow;62;",
                  "47808_Dev47808_ApReS_0;47808;Dev47808_ApReS;14;0;Dev47808_ApReS;95;",
                  "47808_Dev47808_Addr_1;47808;Dev47808_Addr;14;1;Dev47808_Addr;95;",
                  "47808_Dev47808_ExCom_2;47808;Dev47808_ExCom;14;2;Dev47808_ExCom;95;",
                  "47808_Dev47808_ResCo_3;47808;Dev47808_ResCo;14;3;Dev47808_ResCo;95;",
              }));
}

TEST(EdeExport, CountersRunAcrossNodesPerType)
{
    TNodo analog_state = boiler();
    analog_state.Description = "Pump";
    analog_state.Node_ID_Primary = 6;
    // NS_VarType 1 moves the state object from type 48 to type 0, where it takes the next analog
    // instance.
    analog_state.NS_VarType = 1;
    analog_state.Var_List = {variable("When", 20), variable("Count", 21)};
    const std::vector<TNodo> nodes{boiler(), analog_state};
    // The 12 lines are 4 objects per node plus the 4 device objects.
    const auto lines = lines_of(ede_objects({"1", 1, false}, nodes));
    ASSERT_EQ(lines.size(), 12u);
    // The boiler's Energy and Flow hold type 0 instances 0 and 1, so Pump's state object is
    // instance 2. Its IN object is also 2 in type 48 after the boiler's NS and IN.
    EXPECT_EQ(lines[4], "1_P-6_NS_Pump_2;1;NS_Pump;0;2;NS_Pump;95;") << "third analog input";
    EXPECT_EQ(lines[5], "1_P-6_IN_Pump_2;1;IN_Pump;48;2;IN_Pump;95;");
    // Type_Of_Data 20 is the first object of type 44, while 21 continues type 48 at 3.
    EXPECT_EQ(lines[6], "1_P-6_When_0;1;When;44;0;When;95;");
    EXPECT_EQ(lines[7], "1_P-6_Count_3;1;Count;48;3;Count;95;");
}

TEST(EdeExport, VariableKindsAndNames)
{
    struct Case {
        const char* name;
        std::uint8_t var_list_type;
        TVariabile variable;
        bool long_names;
        const char* line; // nullptr: no object
    };
    auto by_position = [](std::int32_t dimension) {
        auto v = variable("Serial", 0);
        v.BACnet_DataType = 3; // "String"
        v.Dimension = dimension;
        return v;
    };
    auto in_vife = [](std::uint8_t vife) {
        auto v = variable("Quantity", 19);
        v.VIFE = vife;
        return v;
    };
    // Short names cut at 16 characters and long names keep 20. A string becomes type 40 with
    // Dimension 7 but no object with Dimension 2, and VIFE 0 drops the variable.
    const Case cases[] = {
        {"20 characters, short", 0, variable("ABCDEFGHIJKLMNOPQRST", 0), false,
         "9_P-1_ABCDEFGHIJKLMNOP_0;9;ABCDEFGHIJKLMNOP;0;0;ABCDEFGHIJKLMNOP;95;"},
        {"20 characters, long", 0, variable("ABCDEFGHIJKLMNOPQRST", 0), true,
         "9_P-1_ABCDEFGHIJKLMNOPQRST_0;9;ABCDEFGHIJKLMNOPQRST;0;0;ABCDEFGHIJKLMNOPQRST;95;"},
        {"string of variable length", 1, by_position(7), false, "9_P-1_Serial_0;9;Serial;40;0;Serial;95;"},
        {"string of fixed length", 1, by_position(2), false, nullptr},
        {"quantity not selected", 0, in_vife(0), false, nullptr},
        {"voltage", 0, in_vife(38), false, "9_P-1_Quantity_0;9;Quantity;0;0;Quantity;95;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TNodo node;
        node.Node_ID_Primary = 1;
        node.Var_List_Type = c.var_list_type;
        // The variable after the case shows whether the case used up an instance of type 48.
        auto after = variable("After", 21); // a positive integer value in either kind of node
        after.BACnet_DataType = 2;
        node.Var_List = {c.variable, after};
        const std::vector<TNodo> nodes{node};
        const auto lines = lines_of(ede_objects({"9", 9, c.long_names}, nodes));
        // Six lines are one object per variable plus the 4 device objects, so the node itself
        // contributes no state objects.
        if (c.line) {
            ASSERT_EQ(lines.size(), 6u);
            EXPECT_EQ(lines[0], c.line);
        } else {
            // Five lines mean the case made no object, and "After" still taking instance 0 shows
            // that no counter moved.
            ASSERT_EQ(lines.size(), 5u);
            EXPECT_EQ(lines[0], "9_P-1_After_0;9;After;48;0;After;95;") << "no instance used";
        }
    }
}

TEST(EdeExport, SecondaryAddressInTheKeyName)
{
    TNodo node = boiler();
    // Node_ID_Type 1 switches the keyname from "P-" with the primary address to "S-" with the
    // secondary one.
    node.Node_ID_Type = 1;
    node.Node_ID_Secondary = 12345678;
    const std::vector<TNodo> nodes{node};
    EXPECT_EQ(ede_objects({"7", 7, false}, nodes)[0].Keyname, "7_S-12345678_NS_Boiler_0");
}

TEST(EdeExport, SettingsFromParGen)
{
    struct Case {
        const char* name;
        compiler::SettingsFile values;
        std::string instance;
        std::int32_t number;
        bool long_names;
        const char* first_command;
    };
    // Type 1 or 2 takes the instance from BACnet_Ser_DEV_IDE, and type 0 or none from
    // BACnet_DEV_IDE. The instance text is kept as written, the number falls back to 1 when
    // missing or not numeric, and long names need a limit of exactly "1".
    const Case cases[] = {
        {"no file", {}, "", 1, false, "_Dev1_ApReS_0"},
        {"BACnet/IP", compiler::SettingsFile(ParGenValues{{"BACnet_DEV_IDE", "47808"}, {"BACnet_Ser_DEV_IDE", "5"}}), "47808", 47808,
         false, "47808_Dev47808_ApReS_0"},
        {"MS/TP", compiler::SettingsFile(ParGenValues{{"BACnet_Type", "1"}, {"BACnet_DEV_IDE", "47808"}, {"BACnet_Ser_DEV_IDE", "5"}}),
         "5", 5, false, "5_Dev5_ApReS_0"},
        {"MS/TP new hardware, long names",
         compiler::SettingsFile(ParGenValues{{"BACnet_Type", "2"}, {"BACnet_Ser_DEV_IDE", "5"}, {"BACnet_Desc_Chars_Limit", "1"}}), "5", 5,
         true, "5_Device5_AppReset_SUBCODE_0"},
        {"not a number", compiler::SettingsFile(ParGenValues{{"BACnet_DEV_IDE", "abc"}}), "abc", 1, false, "abc_Dev1_ApReS_0"},
        {"missing instance", compiler::SettingsFile(ParGenValues{{"BACnet_Type", "0"}}), "", 1, false, "_Dev1_ApReS_0"},
        {"limit not exactly 1", compiler::SettingsFile(ParGenValues{{"BACnet_Desc_Chars_Limit", "true"}}), "", 1, false, "_Dev1_ApReS_0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto settings = ede_settings(c.values);
        EXPECT_EQ(settings.device_instance, c.instance);
        EXPECT_EQ(settings.device_number, c.number);
        EXPECT_EQ(settings.long_names, c.long_names);
        // No nodes still yields the 4 device command objects, whose keyname starts with the
        // instance text, even when it is empty.
        const auto objects = ede_objects(settings, {});
        ASSERT_EQ(objects.size(), 4u);
        EXPECT_EQ(objects[0].Keyname, c.first_command);
        EXPECT_EQ(objects[0].DevObjInstance, c.instance);
    }
}

TEST(EdeFile, HeaderLinesCrLfAndWindows1252)
{
    TNodo node = boiler();
    node.Var_List = {variable("Wärme", 0, 18)};
    // State and ident set to 0 leave only the variable and the device objects.
    node.Node_State = 0;
    node.Ident_Num = 0;
    const std::vector<TNodo> nodes{node};
    const std::string domain(kMakerWebDomain);
    // Each header line is padded with empty fields to the layout's width, 7 or 17. Project and
    // variable names arrive as single Windows-1252 bytes, such as \xFC and \xE4, and in the
    // standard layout the unit moves to column 15.
    const std::pair<EdeLayout, std::string> cases[] = {
        {EdeLayout::Product,
         "PROJECT_NAME; " + domain + "-DA52310-Haus S\xFC" "d;;;;;;\r\n"
         "VERSION_OF_REFERENCEFILE;1.0;;;;;;\r\n"
         "TIMESTAMP_OF_LAST_CHANGE;07:05:09 03/04/2026;;;;;;\r\n"
         "AUTHOR_OF_LAST_CHANGE;" + domain + ";;;;;;\r\n"
         "VERSION_OF_LAYOUT;2;;;;;;\r\n"
         "# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;\r\n"
         "# keyname;device obj.-instance;object-name;object-type;object-instance;description;unit-code;\r\n"
         "3_P-5_W\xE4rme_0;3;W\xE4rme;0;0;W\xE4rme;18;\r\n"
         "3_Dev3_ApReS_0;3;Dev3_ApReS;14;0;Dev3_ApReS;95;\r\n"
         "3_Dev3_Addr_1;3;Dev3_Addr;14;1;Dev3_Addr;95;\r\n"
         "3_Dev3_ExCom_2;3;Dev3_ExCom;14;2;Dev3_ExCom;95;\r\n"
         "3_Dev3_ResCo_3;3;Dev3_ResCo;14;3;Dev3_ResCo;95;\r\n"},
        {EdeLayout::Standard,
         "PROJECT_NAME; " + domain + "-DA52310-Haus S\xFC" "d;;;;;;;;;;;;;;;;\r\n"
         "VERSION_OF_REFERENCEFILE;1.0;;;;;;;;;;;;;;;;\r\n"
         "TIMESTAMP_OF_LAST_CHANGE;07:05:09 03/04/2026;;;;;;;;;;;;;;;;\r\n"
         "AUTHOR_OF_LAST_CHANGE;" + domain + ";;;;;;;;;;;;;;;;\r\n"
         "VERSION_OF_LAYOUT;2.3;;;;;;;;;;;;;;;;\r\n"
         "# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;optional;optional;"
         "optional;optional;optional;optional;optional;optional;optional;optional;\r\n"
         "# keyname;device obj.-instance;object-name;object-type;object-instance;description;"
         "present-value-default;min-present-value;max-present-value;settable;supports COV;hi-limit;"
         "low-limit;state-text-reference;unit-code;vendor-specific-address;notification-class;\r\n"
         "3_P-5_W\xE4rme_0;3;W\xE4rme;0;0;W\xE4rme;;;;;;;;;18;;;\r\n"
         "3_Dev3_ApReS_0;3;Dev3_ApReS;14;0;Dev3_ApReS;;;;;;;;;95;;;\r\n"
         "3_Dev3_Addr_1;3;Dev3_Addr;14;1;Dev3_Addr;;;;;;;;;95;;;\r\n"
         "3_Dev3_ExCom_2;3;Dev3_ExCom;14;2;Dev3_ExCom;;;;;;;;;95;;;\r\n"
         "3_Dev3_ResCo_3;3;Dev3_ResCo;14;3;Dev3_ResCo;;;;;;;;;95;;;\r\n"},
    };
    for (const auto& [layout, expected] : cases) {
        SCOPED_TRACE(ede_layout_version(layout));
        // The same objects go through both layouts, so only the padding, the layout version and
        // the column set differ.
        EXPECT_EQ(ede_file_bytes("Haus Süd", ede_objects({"3", 3, false}, nodes), kWritten, layout), expected);
    }
    EXPECT_EQ(ede_time_stamp({2031, 12, 31, 23, 59, 58}), "23:59:58 31/12/2031");
}

TEST(EdeFile, ChosenNameGetsTheCsvExtension)
{
    // ".csv" is appended unless the name already ends in it in any letter case. A bare "csv" has
    // no dot and still gets the extension.
    const std::pair<const char*, const char*> cases[] = {
        {"points", "points.csv"}, {"points.CSV", "points.CSV"}, {"points.csv", "points.csv"},
        {"points.txt", "points.txt.csv"}, {"csv", "csv.csv"},
    };
    for (const auto& [chosen, written] : cases)
        EXPECT_EQ(ede_file_name(chosen), written) << chosen;
}

class EdeExportFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tessaril_ede_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Splits at CR LF and skips the 5 header lines and 2 "#" lines. min keeps a file shorter than
    // 7 lines from pushing begin past end.
    std::vector<std::string> object_lines(const std::string& file) const
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(file.substr(start, end - start));
        return {lines.begin() + std::min<std::size_t>(7, lines.size()), lines.end()};
    }
    fs::path dir_;
};

TEST_F(EdeExportFile, ReadsTheConfigurationFolder)
{
    const fs::path boiler = fs::path(TESSARIL_SOURCE_DIR) / "tests" / "data" / "compiler" / "boiler";
    ASSERT_TRUE(export_ede_file(boiler, dir_ / "out.csv", "boiler", kWritten, EdeLayout::Product));
    const auto lines = object_lines(read_whole_file(dir_ / "out.csv").value());
    // The 8 lines are the boiler's four objects and the four device objects.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "47808_P-5_NS_Boiler_0;47808;NS_Boiler;48;0;NS_Boiler;95;");
    EXPECT_EQ(lines[3], "47808_P-5_Flow_1;47808;Flow;0;1;Flow;62;");
}

TEST_F(EdeExportFile, MissingFilesGiveTheDeviceObjectsOnly)
{
    // With neither file present the defaults apply: an empty instance text and device number 1.
    ASSERT_TRUE(export_ede_file(dir_, dir_ / "out.csv", "empty", kWritten, EdeLayout::Product));
    EXPECT_EQ(object_lines(read_whole_file(dir_ / "out.csv").value()),
              (std::vector<std::string>{"_Dev1_ApReS_0;;Dev1_ApReS;14;0;Dev1_ApReS;95;",
                                        "_Dev1_Addr_1;;Dev1_Addr;14;1;Dev1_Addr;95;",
                                        "_Dev1_ExCom_2;;Dev1_ExCom;14;2;Dev1_ExCom;95;",
                                        "_Dev1_ResCo_3;;Dev1_ResCo;14;3;Dev1_ResCo;95;"}));
}

TEST_F(EdeExportFile, FailuresNameTheFileAndWriteNothing)
{
    // The missing "absent" folder makes the write fail, and the error is expected to name the
    // target file.
    const auto unwritable = export_ede_file(dir_, dir_ / "absent" / "out.csv", "x", kWritten, EdeLayout::Product);
    ASSERT_FALSE(unwritable);
    EXPECT_THAT(unwritable.error(), HasSubstr("out.csv"));

    // The unclosed elements make M_Bus.xml unreadable. The export must fail before anything is
    // created at out.csv.
    ASSERT_TRUE(write_file_safely(dir_ / "M_Bus.xml", "<M-Bus_Network><Nodo>"));
    const auto broken = export_ede_file(dir_, dir_ / "out.csv", "x", kWritten, EdeLayout::Product);
    ASSERT_FALSE(broken);
    EXPECT_THAT(broken.error(), HasSubstr("M_Bus.xml"));
    EXPECT_FALSE(fs::exists(dir_ / "out.csv"));
}

// A text that would shift a column or split a row of the file stops the export,
// in both layouts, naming the text, where it comes from and the character; what
// the file does not carry (a switched-off variable, what the name limit cuts
// off) does not.
TEST_F(EdeExportFile, TextsThatWouldBreakALineStopTheExport)
{
    struct Case {
        const char* what;
        std::string device_instance;
        std::string node;     // Descrizione, as the file writes it
        std::string variable; // Desc, as the file writes it
        std::string project_name;
        // Each part must appear in the error. An empty list means the export is expected to
        // succeed in both layouts.
        std::vector<std::string> refusal; // parts of the error; empty: the file is written
    };
    // XML references in the files become CR, LF and tab, which the error shows as control pictures
    // such as U+240D. U+0085 in the name is shown as U+FFFD. In the last case, "Temperature flow"
    // is 16 characters, so the short-name cut drops the ';' and the file is written.
    const Case cases[] = {
        {"a variable", "47808", "Boiler", "semi;colon", "plant",
         {"\"M_Bus.xml\": the object \"semi;colon\" of node \"Boiler\" (P-5) holds ';'"}},
        {"a node's state object", "47808", "two&#13;&#10;lines", "Energy", "plant",
         {"the object \"NS_two\u240D\u240Alines\" of node \"two\u240D\u240Alines\" (P-5) holds U+000D"}},
        {"the device instance", "47&#9;808", "Boiler", "Energy", "plant",
         {"\"ParGen.xml\": the device instance BACnet_DEV_IDE \"47\u2409808\" holds U+0009"}},
        {"the configuration name", "47808", "Boiler", "Energy", "next\u0085line",
         {"The configuration name \"next\uFFFDline\" holds U+0085"}},
        {"past the name limit", "47808", "Boiler", "Temperature flow;1", "plant", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(write_file_safely(dir_ / "ParGen.xml",
                                      "<Par_Gen><BACnet_DEV_IDE>" + c.device_instance + "</BACnet_DEV_IDE></Par_Gen>"));
        ASSERT_TRUE(write_file_safely(
            dir_ / "M_Bus.xml",
            "<M-Bus_Network><Nodo Descrizione=\"" + c.node + "\" ID_Primary=\"5\" Node_State=\"1\">"
                "<Variabile Enable=\"1\" Desc=\"" + c.variable + "\" Type=\"0\"/>"
                "<Variabile Enable=\"0\" Desc=\"off;line\" Type=\"0\"/></Nodo></M-Bus_Network>"));
        for (const auto layout : {EdeLayout::Product, EdeLayout::Standard}) {
            const auto out = dir_ / "out.csv";
            // Removing the output before each layout lets the exists check below prove that this
            // run wrote nothing.
            fs::remove(out);
            const auto written = export_ede_file(dir_, out, c.project_name, kWritten, layout);
            if (c.refusal.empty()) {
                EXPECT_TRUE(written) << written.error();
                continue;
            }
            ASSERT_FALSE(written);
            for (const auto& part : c.refusal)
                EXPECT_THAT(written.error(), HasSubstr(part));
            EXPECT_THAT(written.error(), HasSubstr("no EDE file was written"));
            EXPECT_FALSE(fs::exists(out));
        }
    }
}

} // namespace
} // namespace tessaril
