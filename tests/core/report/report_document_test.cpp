// The report as a document: its sections in reading order, the values of each
// meter as the converter picks them (with the object each becomes, or none),
// what each BACnet object stands for, the manufacturer data of wireless meters,
// the unit texts in the reader's language and values outside the lists.

#include "report_test_support.h"

#include "core/mbus_network/unit_catalogue.h"
#include "core/report/report_messages.h"
#include "core/report/unit_texts.h"

#include <gtest/gtest.h>

namespace tessaril::report {
namespace {

using namespace testing_support;

std::vector<std::string> titles(const ReportDocument& document)
{
    std::vector<std::string> out;
    for (const auto& section : document.sections)
        out.push_back(section.number + " " + section.title);
    return out;
}

struct OrderCase {
    const char* label;
    int type;
    std::vector<std::string> titles;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.label; }

class ReportSections : public testing::TestWithParam<OrderCase> {};

// The converter first, then what it reads, then what it publishes, then what the check found.
TEST_P(ReportSections, FollowTheOrderAReaderNeeds)
{
    TempProject project;
    project.copy_folder(kExample);
    project.write("ParGen.xml", pargen({}, GetParam().type));
    const auto document = report_document(model_of(project.path()), Catalogue());
    EXPECT_EQ(titles(document), GetParam().titles);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ReportSections,
    testing::Values(OrderCase{"bacnet_ip", 0,
                              {"1 Converter", "1.1 BACnet device", "1.2 BACnet network", "1.3 M-Bus line",
                               "1.4 Broadcast distribution table", "2 Meters", "2.1 Values read from the meters",
                               "3 BACnet objects", "4 Check findings"}},
                    OrderCase{"mstp_with_ethernet_port", 2,
                              {"1 Converter", "1.1 BACnet device", "1.2 BACnet network", "1.3 Ethernet port",
                               "1.4 M-Bus line", "1.5 Broadcast distribution table", "2 Meters",
                               "2.1 Values read from the meters", "3 BACnet objects", "4 Check findings"}}),
    [](const auto& info) { return std::string(info.param.label); });

// A meter with a node-state object but no identification number, one with only
// an identification number, "By Type" and "By Position" values, a value that
// publishes nothing and values outside the lists, and a name the export cuts.
constexpr const char* kNetwork =
    "<M-Bus_Network>"
    "<Nodo Descrizione=\"Boiler\" ID_Primary=\"5\" Node_ID_Type=\"0\" Node_State=\"1\" NS_VarType=\"1\" Cut_After=\"4\">"
    "<Variabile Enable=\"1\" Desc=\"Boiler supply temperature\" Type=\"12\" Fun_Field=\"2\" Dim=\"1\" "
    "StoNumber=\"3\" Tariff=\"1\" Post_Operation=\"1\" BACnet_EngUnits=\"62\"/>"
    "<Variabile Enable=\"1\" Desc=\"Nothing\" Type=\"19\" VIFE=\"0\" Fun_Field=\"0\" Dim=\"0\"/>"
    "<Variabile Enable=\"1\" Desc=\"Odd\" Type=\"65535\" Fun_Field=\"9\" Dim=\"12\" Post_Operation=\"40\"/>"
    "</Nodo>"
    "<Nodo Descrizione=\"Water\" ID_Secondary=\"12345678\" Node_ID_Type=\"1\" Ident_Num=\"1\" Var_List_Type=\"1\" "
    "MBus_Type=\"2\" wMBus_ManID=\"11309\" wMBus_Add=\"305419896\" wMBus_Ver=\"3\" wMBus_DevType=\"7\">"
    "<Variabile Enable=\"1\" Desc=\"Volume\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\" Position=\"4\" "
    "BACnet_DataType=\"0\" BACnet_EngUnits=\"300\"/>"
    "<Variabile Enable=\"1\" Desc=\"Serial\" Type=\"0\" Fun_Field=\"0\" Dim=\"7\" Length=\"8\" Position=\"5\" "
    "BACnet_DataType=\"3\"/>"
    "</Nodo></M-Bus_Network>";

class ReportOfMeters : public testing::Test {
protected:
    ReportOfMeters()
    {
        project_.write("ParGen.xml", pargen());
        project_.write("M_Bus.xml", kNetwork);
    }

    ReportDocument document(std::string_view language = "English")
    {
        catalogue_ = catalogue_in(language);
        return report_document(model_of(project_.path()), catalogue_);
    }

    std::string text(int message) const { return catalogue_.text(message); }

    TempProject project_;
    Catalogue catalogue_;
};

TEST_F(ReportOfMeters, ValuesShowWhatPicksThemAndTheObjectEachBecomes)
{
    const auto doc = document();
    const auto* values = table_of(doc, text(kMsgValuesRead));
    ASSERT_NE(values, nullptr);
    using Row = std::vector<std::string>;
    const std::vector<Row> expected = {
        {"1  Boiler \u00b7 5 (primary)"},
        {"1", "Boiler supply temperature", "Flow Temperature (\u00b0C)", "Maximum Value", "3", "1", "16", ": 10",
         "analog-input 1"},
        {"2", "Nothing", "Type of  Data in VIFE: Not Selected", "Instantaneous Value", "0", "0", "8", "None", "none"},
        {"3", "Odd", "65535", "9", "0", "0", "12", "40", "none"},
        {"2  Water \u00b7 12345678 (secondary)"},
        {"1", "Volume", "Position 4\nAnalog Input", "\u2014", "\u2014", "\u2014", "32", "None", "analog-input 2"},
        {"2", "Serial", "Position 5\nString", "\u2014", "\u2014", "\u2014", "Variable Length (8)", "None",
         "characterstring-value 0"},
    };
    EXPECT_EQ(values->rows, expected);
}

TEST_F(ReportOfMeters, EveryObjectNamesTheMeterAndValueItStandsFor)
{
    const auto doc = document();
    const auto* objects = table_of(doc, text(kMsgBacnetObjects));
    ASSERT_NE(objects, nullptr);
    using Row = std::vector<std::string>;
    const std::vector<Row> expected = {
        {"analog-input (0)", "0", "NS_Boiler", "95", "no-units", "1 Boiler", "Node State"},
        {"analog-input (0)", "1", "Boiler supply te", "62", "degrees-Celsius", "1 Boiler", "Boiler supply temperature"},
        {"positive-integer-value (48)", "0", "IN_Water", "95", "no-units", "2 Water", "Identification Number"},
        {"analog-input (0)", "2", "Volume", "300", "unknown", "2 Water", "Volume"},
        // No unit in the file: the one rule of every reader gives that of its type of data (0, watt-hours).
        {"characterstring-value (40)", "0", "Serial", "18", "watt-hours", "2 Water", "Serial"},
        {"multi-state-output (14)", "0", "Dev47808_ApReS", "95", "no-units", "\u2014", "Command of the converter"},
        {"multi-state-output (14)", "1", "Dev47808_Addr", "95", "no-units", "\u2014", "Command of the converter"},
        {"multi-state-output (14)", "2", "Dev47808_ExCom", "95", "no-units", "\u2014", "Command of the converter"},
        {"multi-state-output (14)", "3", "Dev47808_ResCo", "95", "no-units", "\u2014", "Command of the converter"},
    };
    EXPECT_EQ(objects->rows, expected);
}

TEST_F(ReportOfMeters, MetersShowTheirAddressingPollingAndManufacturer)
{
    const auto doc = document();
    const auto* meters = table_of(doc, text(kMsgMeters));
    ASSERT_NE(meters, nullptr);
    using Row = std::vector<std::string>;
    const std::vector<Row> expected = {
        {"1", "Boiler", "5 (primary)", "By Type", "5", "Node State: Analog Input", "\u2014"},
        {"2", "Water", "12345678 (secondary)", "By Position", "250",
         "Identification Number\nSwap Identification Num.: None",
         "KAM (0x2C2D)\nRadio address: 12345678\nVersion: 3\nDevice type: 7"},
    };
    EXPECT_EQ(meters->rows, expected) << "a missing Cut_After reads as 250 frames, as the compiler reads it";
}

TEST_F(ReportOfMeters, UnitTextsAndHeadingsFollowTheReadersLanguage)
{
    const auto doc = document("Italiano");
    const auto* objects = table_of(doc, "Oggetti BACnet");
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->header[4], "Nome dell'unit\u00e0");
    EXPECT_EQ(objects->rows[1][4], "gradi Celsius");
    EXPECT_EQ(objects->rows[3][4], "sconosciuta");
    EXPECT_EQ(objects->rows[0][6], "Stato del nodo") << "the network editor's own label";
    EXPECT_EQ(doc.page_text, "Pagina ");
    EXPECT_EQ(doc.page_of_text, " di ");
}

TEST(ReportUnitTexts, NameEveryUnitInBothLanguages)
{
    EXPECT_EQ(unit_language(Catalogue()), UnitLanguage::English);
    EXPECT_EQ(unit_language(catalogue_in("Italiano")), UnitLanguage::Italian);
    for (std::int32_t unit = -1; unit <= 240; ++unit) {
        SCOPED_TRACE("unit " + std::to_string(unit));
        EXPECT_EQ(unit_text(unit, UnitLanguage::English), Desc_Unit(unit));
        const bool known = Desc_Unit(unit) != "unknown";
        EXPECT_EQ(unit_text(unit, UnitLanguage::Italian) == "sconosciuta", !known);
        EXPECT_FALSE(unit_text(unit, UnitLanguage::Italian).empty());
    }
    EXPECT_EQ(unit_text(135, UnitLanguage::Italian), "metri cubi all'ora");
    EXPECT_EQ(unit_text(236, UnitLanguage::Italian), "minuti per kelvin");
}

} // namespace
} // namespace tessaril::report
