// The results of a scan: check boxes of meters and records that do not drag each
// other along, and Save Conf. writing the checked ones to M_Bus.xml, replacing it
// or added to it, as the network readers then see it.

#include "scan_fixture.h"

#include "core/common/text_codec.h"
#include "core/compiler/bank_compiler.h"
#include "core/ede/ede_export.h"
#include "core/image_inspection/image_parts.h"
#include "core/mbus_network/default_eng_unit.h"
#include "core/mbus_network/network_editor_reader.h"
#include "core/mbus_network/network_others_reader.h"

#include <map>
#include <optional>

namespace tessaril::test {
namespace {

const std::string kOldNetworkText =
    "<M-Bus_Network><Nodo Enable_Node=\"1\" ID_Primary=\"1\" ID_Secondary=\"1\" "
    "Node_ID_Type=\"0\" Descrizione=\"Old\"><Variabile Enable=\"1\" Position=\"1\" Desc=\"Old "
    "energy\" Type=\"2\" Fun_Field=\"0\" Dim=\"2\"/></Nodo></M-Bus_Network>";

class ScanResults : public ScanWindowFixture {
protected:
    // A secondary scan of the three meters of line.json, ended on the results.
    void scan_line(const QString& address)
    {
        start_simulator(address, "line.json");
        open();
        start_scan(1);
        ASSERT_TRUE(reaches(TFScanDecode::Results));
        ASSERT_EQ(window().VST->topLevelItemCount(), 3);
    }

    // Toggles the check box of `item` with the space bar, as a user does.
    void toggle(QTreeWidgetItem* item)
    {
        window().VST->setCurrentItem(item);
        QTest::keyClick(window().VST, Qt::Key_Space);
    }

    // The secondary addresses of the nodes M_Bus.xml holds, for the editor.
    std::vector<std::int32_t> saved_secondaries()
    {
        const auto network = read_network_for_editor(files().File_MBus);
        EXPECT_FALSE(network.error) << *network.error;
        std::vector<std::int32_t> ids;
        for (const auto& node : network.nodes)
            ids.push_back(node.Node_ID_Secondary);
        return ids;
    }
};

TEST_F(ScanResults, MetersAndRecordsAreCheckedOffAloneAndSavedThatWay)
{
    scan_line("127.0.0.70");
    QTreeWidgetItem* heat = window().VST->topLevelItem(0);
    QTreeWidgetItem* water = window().VST->topLevelItem(1);
    toggle(heat);
    toggle(water->child(0));
    EXPECT_EQ(heat->checkState(0), Qt::Unchecked);
    for (int v = 0; v < heat->childCount(); ++v)
        EXPECT_EQ(heat->child(v)->checkState(0), Qt::Checked) << "record " << v;
    EXPECT_EQ(water->checkState(0), Qt::Checked);
    EXPECT_EQ(water->child(0)->checkState(0), Qt::Unchecked);

    prompter_.expect_information(testing::StartsWith(text(1330).toStdString()));
    click(window().Btn_SaveConf);

    // The editor keeps every node and variable with its state ...
    const auto editor = read_network_for_editor(files().File_MBus);
    ASSERT_FALSE(editor.error) << *editor.error;
    ASSERT_EQ(editor.nodes.size(), 3u);
    const auto& saved_heat = editor.nodes[0];
    EXPECT_EQ(saved_heat.Node_ID_Secondary, 12345678);
    EXPECT_FALSE(saved_heat.Enable);
    ASSERT_EQ(saved_heat.Var_List.size(), static_cast<std::size_t>(heat->childCount()));
    EXPECT_TRUE(std::ranges::all_of(saved_heat.Var_List, &TVariabile::Enable));
    const auto& saved_water = editor.nodes[1];
    EXPECT_TRUE(saved_water.Enable);
    EXPECT_FALSE(saved_water.Var_List.at(0).Enable);
    EXPECT_TRUE(saved_water.Var_List.at(1).Enable);
    EXPECT_THAT(saved_water.Var_List[1].Description,
                testing::EndsWith(
                    window().VST->topLevelItem(1)->child(1)->text(0).section(" - Type = ", 1).toStdString()));

    // ... and what is compiled leaves the unchecked ones out.
    const auto compiled = read_network_for_compiler(files().File_MBus);
    ASSERT_EQ(compiled.size(), 2u);
    EXPECT_EQ(compiled[0].Node_ID_Secondary, 12349999);
    EXPECT_EQ(compiled[0].Var_List.size(), saved_water.Var_List.size() - 1);
    EXPECT_EQ(compiled[1].Node_ID_Secondary, 55512345);
}

const std::vector<std::int32_t> kLine = {12345678, 12349999, 55512345};

// The objects of the images compiled from the configuration: name and unit.
std::vector<std::pair<std::string, std::uint16_t>> compiled_objects(const fs::path& folder)
{
    const auto result = compiler::Build_Bank_Images(folder);
    EXPECT_EQ(result.status, compiler::CompileStatus::Built);
    std::vector<std::pair<std::string, std::uint16_t>> objects;
    for (const auto& image : result.images) {
        if (image.file_name != compiler::image_file_name(compiler::ImageKind::Bank3))
            continue;
        const auto parts = compiler::locate_parts(compiler::ImageKind::Bank3, image.bytes);
        for (const auto& record : compiler::read_object_table(*parts.objects))
            if (!record.command)
                objects.emplace_back(record.name, record.unit);
    }
    return objects;
}

// A scan saved and compiled straight away: every object the device publishes has
// the unit the network editor gives its quantity and a name of its own; saving the
// same line again adds no meter.
TEST_F(ScanResults, ASavedScanCompilesWithTheEditorsUnitsAndNamesOfTheirOwn)
{
    scan_line("127.0.0.74");
    prompter_.expect_information(text(1330) + "\n\n" + text(2576) + "24");
    click(window().Btn_SaveConf);
    // Copied once the window has taken the simulator's address.
    ASSERT_NO_THROW(fs::copy_file(fs::path(TESSARIL_CORPUS_DIR) / "mbus_network" / "road" / "ParGen.xml",
                                  files().File_ParGen));

    // What the editor would give each published record, by its published name.
    const auto editor = read_network_for_editor(files().File_MBus);
    ASSERT_FALSE(editor.error) << *editor.error;
    const auto published = read_published_objects(folder());
    ASSERT_TRUE(published) << published.error();
    std::map<std::string, std::uint16_t> expected;
    for (const auto& [object, source] : sourced_ede_objects(published->settings, read_network_for_compiler(files().File_MBus))) {
        if (!source.variable)
            continue;
        const auto& variable = editor.nodes.at(*source.node).Var_List.at(*source.variable);
        EXPECT_TRUE(expected.emplace(utf8_to_low_bytes(object.ObjectName),
                                     static_cast<std::uint16_t>(Found_BACnet_EngUnits(variable.Type_Of_Data, variable.VIFE)))
                        .second)
            << "two objects named \"" << object.ObjectName << "\"";
    }
    const auto objects = compiled_objects(folder());
    ASSERT_EQ(objects.size(), expected.size());
    std::size_t with_units = 0;
    for (const auto& [name, unit] : objects) {
        SCOPED_TRACE(name);
        ASSERT_EQ(expected.count(name), 1u) << "a name of its own";
        EXPECT_EQ(unit, expected[name]);
        with_units += unit != kNoUnits;
    }
    EXPECT_GT(with_units, objects.size() / 2) << "most of the meters' values have a unit";

    // The same line scanned and appended again: no meter is added, the file stays.
    const auto first = read_whole_file(files().File_MBus).value();
    click(window().Btn_NewScan);
    start_scan(1);
    ASSERT_TRUE(reaches(TFScanDecode::Results));
    prompter_.expect_confirm_cancel(text(1337), Prompter::Answer::Yes);
    prompter_.expect_information(text(2575) + "3");
    click(window().Btn_SaveConf);
    EXPECT_EQ(read_whole_file(files().File_MBus).value(), first);
    EXPECT_EQ(saved_secondaries(), kLine);
}

// Save Conf. with or without an M_Bus.xml, and the answer to the append question.
struct SaveCase {
    const char* label;
    bool file_exists;
    std::optional<Prompter::Answer> answer; // the append question, when it comes
    std::vector<std::int32_t> saved;        // the secondary addresses M_Bus.xml then holds
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.label; }

const SaveCase kSaveCases[] = {
    {"NoFileWritesTheScan", false, std::nullopt, kLine},
    {"YesAppendsKeepingTheOldNodes", true, Prompter::Answer::Yes, {1, 12345678, 12349999, 55512345}},
    {"NoReplaces", true, Prompter::Answer::No, kLine},
    {"CancelWritesNothing", true, Prompter::Answer::Cancel, {1}},
};

class SaveConf : public ScanResults, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveConf, AsksWhetherToAppendOnlyWhenTheFileExists)
{
    const SaveCase& c = GetParam();
    if (c.file_exists) {
        ASSERT_TRUE(write_file_safely(files().File_MBus, kOldNetworkText));
    }
    scan_line("127.0.0.71");
    if (c.answer)
        prompter_.expect_confirm_cancel(text(1337), *c.answer);
    if (c.answer != Prompter::Answer::Cancel)
        prompter_.expect_information(testing::StartsWith(text(1330).toStdString()));
    click(window().Btn_SaveConf);
    if (c.answer) {
        EXPECT_EQ(prompter_.last_default(), Prompter::Answer::Cancel)
            << "Enter neither replaces the network nor adds to it";
    }
    EXPECT_EQ(saved_secondaries(), c.saved);
    if (c.answer == Prompter::Answer::Cancel) {
        const auto kept = read_whole_file(files().File_MBus);
        EXPECT_EQ(kept.value_or(""), kOldNetworkText);
    }
    EXPECT_EQ(window().view(), TFScanDecode::Results);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveConf, testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ScanResults, AFileThatCannotBeWrittenIsNamedWithTheReason)
{
    scan_line("127.0.0.72");
    // A folder where the file should be: it exists, so the append question comes first.
    fs::create_directories(files().File_MBus);
    prompter_.expect_confirm_cancel(text(1337), Prompter::Answer::No);
    prompter_.expect_error(testing::HasSubstr(files().File_MBus.string()));
    click(window().Btn_SaveConf);
    EXPECT_TRUE(fs::is_directory(files().File_MBus));
}

} // namespace
} // namespace tessaril::test
