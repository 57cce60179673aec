// The road of a configuration: a network of two wired meters built only through
// the editor's controls, saved with OK, exported with Step 5 and compiled by
// tessaril-cli, against the same network written by hand
// (tests/data/mbus_network/road): the same five images and the same EDE file.

#include "meter_bus_fixture.h"

#include "../shell/shell_fixture.h"

#include <QProcess>

namespace tessaril::test {
namespace {

// The hand-written configuration whose M_Bus.xml, images and EDE file the editor's network must
// match.
const fs::path kHandWritten = fs::path(TESSARIL_CORPUS_DIR) / "mbus_network" / "road";
// The five images compiled from each folder, compared byte by byte.
const char* const kImages[] = {"bank1.bin", "bank2.bin", "bank3.bin", "bank1_ESP32.bin",
                               "bank2_ESP32.bin"};

// exit_code stays -1 unless the process result says otherwise.
struct CliRun {
    int exit_code = -1;
    std::string err;
};

// Runs the command-line tool from the build's bin folder and waits up to 60 seconds; a timeout
// fails the test but the exit code and error output are still returned.
CliRun cli(const QStringList& arguments)
{
    QProcess process;
    process.start(QString(TESSARIL_BINARY_DIR) + "/bin/tessaril-cli", arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(' ').toStdString();
    return {process.exitCode(), process.readAllStandardError().toStdString()};
}

// A read failure is reported with its error and gives an empty string, so the comparisons still
// run.
std::string bytes_of(const fs::path& file)
{
    const auto bytes = read_whole_file(file);
    EXPECT_TRUE(bytes) << bytes.error();
    return bytes.value_or("");
}

// The EDE file without its time stamp line.
std::string without_time_stamp(const std::string& ede)
{
    // Cuts the line from the field name through its CRLF; "A\r\nTIMESTAMP_OF_LAST_CHANGE;x\r\nB"
    // becomes "A\r\nB", and text without the field is returned unchanged.
    const auto start = ede.find("TIMESTAMP_OF_LAST_CHANGE;");
    const auto end = ede.find("\r\n", start);
    return start == std::string::npos ? ede : ede.substr(0, start) + ede.substr(end + 2);
}

// Picks a unit in Select the BACnet Engineering Unit, opened with the "..." button.
void pick_unit(TFMeter_Bus& editor, TFBACnet_Eng_Unit& dialog, int group, int entry)
{
    // The group and the entry are chosen by index; Select takes the unit and OK closes the dialog,
    // so the "..." click returns.
    WhenShown shown(&dialog, [&] {
        choose(dialog.CB_Select_Type, group);
        choose(dialog.CB_Select_Unit, entry);
        click(dialog.Btn_Select_Eng_Unit);
        click(dialog.Btn_OK);
    });
    click(editor.TS_Variables->Btn_BACnet_Eng_Unit);
    EXPECT_TRUE(shown.ran());
}

void click_item(TFMeter_Bus& editor, QTreeWidgetItem* item)
{
    // The item is scrolled into view first so that its rect lies inside the viewport for the
    // click.
    editor.TW->scrollToItem(item);
    QTest::mouseClick(editor.TW->viewport(), Qt::LeftButton, {},
                      editor.TW->visualItemRect(item).center());
}

// A node clicked anew offers a new variable; `fill` types it, the button adds it.
void add_variable(TFMeter_Bus& editor, int node, const QString& description,
                  const std::function<void()>& fill)
{
    // Clicking a node of the network, picked by its child index, offers a new variable for it; the
    // description is typed before fill sets the rest.
    click_item(editor, editor.TW->topLevelItem(0)->child(node));
    type(editor.TS_Variables->E_New_Var_Desc, description);
    fill();
    click(editor.TS_Variables->btn_Add_Var);
}

void build_heat_meter(TFMeter_Bus& e, TFBACnet_Eng_Unit& units)
{
    // The numbers in these calls are combo indices or typed text; 5 is the node's primary address.
    type(e.TS_Nodes->E_New_Node_Desc, "Heat meter");
    type(e.TS_Nodes->E_New_Node_ID_Pri, "5");
    set_checked(e.TS_Nodes->CB_Node_State, true);
    choose(e.TS_Nodes->CB_NS_VarType, 1);
    set_checked(e.TS_Nodes->CB_Ident_Num, true);
    choose(e.TS_Nodes->CB_Cut_After, 2);
    click(e.TS_Nodes->btn_Add_Node);
    add_variable(e, 0, "Energy", [&] {
        choose(e.TS_Variables->CB_Var_Dim, 2);
        pick_unit(e, units, 4, 4);  // Energy, watt-hours
        choose(e.TS_Variables->CB_PostOpe, 3);
    });
    add_variable(e, 0, "Flow temperature", [&] {
        choose(e.TS_Variables->CB_Var_ToD, 12);
        choose(e.TS_Variables->CB_Var_Dim, 1);
    });
    add_variable(e, 0, "Energy last month", [&] {
        choose(e.TS_Variables->CB_Var_ToD, kTypeInVife);
        choose(e.TS_Variables->CB_VIFE, 51);
        choose(e.TS_Variables->CB_Var_Dim, 2);
        type(e.TS_Variables->E_Sto_Num, "1");
    });
    add_variable(e, 0, "Max power", [&] {
        choose(e.TS_Variables->CB_Var_ToD, 6);
        choose(e.TS_Variables->CB_Var_FF, 2);
        choose(e.TS_Variables->CB_Var_Dim, 6);
        type(e.TS_Variables->E_Tariff, "1");
    });
}

void build_water_meter(TFMeter_Bus& e, TFBACnet_Eng_Unit& units)
{
    // The last add_variable left node 0 selected; clicking the top-level item returns to it before
    // the second node is added.
    click_item(e, e.TW->topLevelItem(0));
    type(e.TS_Nodes->E_New_Node_Desc, "Water meter");
    click(e.TS_Nodes->RB_ID_Secondary);
    type(e.TS_Nodes->E_New_Node_ID_Pri, "1");
    type(e.TS_Nodes->E_New_Node_ID_Sec, "12345678");
    set_checked(e.TS_Nodes->CB_SND_NKE, true);
    set_checked(e.TS_Nodes->CB_Reset_App, true);
    set_checked(e.TS_Nodes->CB_BCDtoINT_IN, true);
    choose(e.TS_Nodes->CB_Swap_IN, 1);
    choose(e.TS_Nodes->CB_Var_Type, kByPosition);
    choose(e.TS_Nodes->CB_Cut_After, 0);
    click(e.TS_Nodes->btn_Add_Node);
    // Child 1 of the top-level item is the water meter just added.
    add_variable(e, 1, "Volume", [&] {
        choose(e.TS_Variables->CB_Var_Dim, 2);
        set_checked(e.TS_Variables->CB_BCDtoINT, true);
        pick_unit(e, units, 20, 1);  // Volume, cubic-meters
        choose(e.TS_Variables->CB_PostOpe, 3);
    });
    add_variable(e, 1, "Reading date", [&] {
        choose(e.TS_Variables->CB_Var_Dim, 2);
        type(e.TS_Variables->E_Position, "2");
        choose(e.TS_Variables->CB_BACnet_DataType, kDataTypeDateTime);
    });
    add_variable(e, 1, "Serial", [&] {
        choose(e.TS_Variables->CB_Var_Dim, kDimensionVariableLength);
        type(e.TS_Variables->E_Length, "8");
        type(e.TS_Variables->E_Position, "3");
        choose(e.TS_Variables->CB_BACnet_DataType, kDataTypeString);
    });
}

using ConfigurationRoad = ShellFixture;

TEST_F(ConfigurationRoad, TheEditorsNetworkCompilesAndExportsAsTheHandWrittenOne)
{
    make_project("Road");
    const fs::path project = projects_dir() / "Road";
    // ParGen.xml is copied from the hand-written folder, so only M_Bus.xml comes from the editor.
    fs::copy_file(kHandWritten / "ParGen.xml", project / "ParGen.xml");
    ProgramSettings settings;
    settings.Name_Project = "Road";
    write_settings(settings);
    auto window = start();
    TFMeter_Bus& editor = *window->FMeter_Bus;

    // Both meters are built in the shown editor, and OK saves the network to the project's
    // M_Bus.xml.
    WhenShown edit(&editor, [&] {
        build_heat_meter(editor, *window->FBACnet_Eng_Unit);
        build_water_meter(editor, *window->FBACnet_Eng_Unit);
        click(editor.Btn_OK);
    });
    window->Btn_MBus->click();
    ASSERT_TRUE(edit.ran());
    const auto built = read_network_for_editor(project / "M_Bus.xml");
    const auto by_hand = read_network_for_editor(kHandWritten / "M_Bus.xml");
    ASSERT_FALSE(built.error || by_hand.error);
    // The saved nodes must equal the hand-written ones before the compiled outputs are compared.
    EXPECT_EQ(built.nodes, by_hand.nodes) << "the editor saved another network than the one by hand";

    // Only the save dialog, its first file type (the product's layout) offered and kept.
    prompter.expect_save_typed_file("BACnet EDE File", 0, Prompter::TypedFile{to_qstring(project / "Road"), 0});
    window->Btn_BACnet_EDE_File->click();
    prompter.verify();

    // The hand-written configuration, in a folder of the same name.
    const fs::path reference = program_dir() / "reference" / "Road";
    // The reference is compiled in its own folder called Road, so both outputs come from a
    // configuration of the same name.
    fs::create_directories(reference);
    for (const char* name : {"ParGen.xml", "M_Bus.xml"})
        fs::copy_file(kHandWritten / name, reference / name);
    // Both folders are compiled the same way; a nonzero exit prints the tool's error output.
    for (const fs::path& folder : {project, reference}) {
        const CliRun compiled = cli({"compile", to_qstring(folder)});
        ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
    }
    for (const char* image : kImages)
        EXPECT_TRUE(bytes_of(project / "bin" / image) == bytes_of(reference / "bin" / image)) << image;
    // The reference's EDE file comes from the command-line tool, while the project's came from
    // Step 5.
    const CliRun exported = cli({"ede", to_qstring(reference), to_qstring(reference / "Road.csv")});
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    // The time stamp line is removed from both files first, since it records when each file was
    // written.
    EXPECT_EQ(without_time_stamp(bytes_of(project / "Road.csv")),
              without_time_stamp(bytes_of(reference / "Road.csv")));
}

} // namespace
} // namespace tessaril::test
