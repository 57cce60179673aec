// The network editor's variable page: its two layouts, the fields that follow
// each other, and the variable button's checks and effects.

#include "meter_bus_fixture.h"

#include "core/common/safe_file.h"

#include <gmock/gmock.h>

namespace tessaril::test {
namespace {

using MeterBusVariables = MeterBusFixture;

// by_position builds a node with primary addressing whose variable list is given by position, so
// selecting it lays out the variable page by position.
TNodo by_position(std::string description, std::int32_t address, std::vector<TVariabile> variables = {})
{
    TNodo node = meter(std::move(description), 0, address, std::move(variables));
    node.Var_List_Type = kByPosition;
    return node;
}

// With nothing selected, the button adds no variable, adds no tree child and leaves the editor
// unchanged.
TEST_F(MeterBusVariables, WithNothingSelectedAddVariableDoesNothing)
{
    write_network_file({meter("Heat", 0, 5)});
    open();
    click(editor().TS_Variables->btn_Add_Var);
    EXPECT_TRUE(editor().nodes()[0].Var_List.empty());
    // The node's item is the first child of the single top-level item.
    EXPECT_EQ(editor().TW->topLevelItem(0)->child(0)->childCount(), 0);
    EXPECT_FALSE(editor().Is_Change());
}

// The node's list type decides which fields the variable page shows; the dimension list is shown
// in both layouts.
TEST_F(MeterBusVariables, TheNodesListTypeLaysOutThePage)
{
    write_network_file({meter("Heat", 0, 5), by_position("Water", 6)});
    open();
    const std::vector<QWidget*> by_type_only = {editor().TS_Variables->CB_Var_ToD, editor().TS_Variables->E_VIF_ASCII,
                                                editor().TS_Variables->CB_Var_FF, editor().TS_Variables->CB_Var_Unit,
                                                editor().TS_Variables->E_Sto_Num, editor().TS_Variables->E_Tariff,
                                                editor().TS_Variables->CB_VIFE};
    const std::vector<QWidget*> by_position_only = {editor().TS_Variables->E_Position,
                                                    editor().TS_Variables->CB_BACnet_DataType};
    // isHidden reads the widget's own hide flag, so the check does not depend on whether the
    // window itself is on screen.
    const auto shown = [](const std::vector<QWidget*>& widgets) {
        return std::ranges::all_of(widgets, [](QWidget* w) { return !w->isHidden(); });
    };
    const auto hidden = [](const std::vector<QWidget*>& widgets) {
        return std::ranges::all_of(widgets, [](QWidget* w) { return w->isHidden(); });
    };
    // Before any selection the page is laid out By Type.
    EXPECT_TRUE(shown(by_type_only) && hidden(by_position_only)) << "opened laid out By Type";
    select_node(1);
    EXPECT_TRUE(hidden(by_type_only) && shown(by_position_only));
    EXPECT_FALSE(editor().TS_Variables->CB_Var_Dim->isHidden());
    select_node(0);
    EXPECT_TRUE(shown(by_type_only) && hidden(by_position_only));
}

// The VIF text is enabled only for the VIF-ASCII type and the length only for the variable-length
// dimension; choosing type 22 disables the text again.
TEST_F(MeterBusVariables, VifTextAndLengthAreEnabledOnlyForTheirChoice)
{
    write_network_file({meter("Heat", 0, 5)});
    open();
    select_node(0);
    EXPECT_FALSE(editor().TS_Variables->E_VIF_ASCII->isEnabled());
    EXPECT_FALSE(editor().TS_Variables->E_Length->isEnabled());
    choose(editor().TS_Variables->CB_Var_ToD, kTypeVifAscii);
    choose(editor().TS_Variables->CB_Var_Dim, kDimensionVariableLength);
    EXPECT_TRUE(editor().TS_Variables->E_VIF_ASCII->isEnabled());
    EXPECT_TRUE(editor().TS_Variables->E_Length->isEnabled());
    choose(editor().TS_Variables->CB_Var_ToD, 22);
    EXPECT_FALSE(editor().TS_Variables->E_VIF_ASCII->isEnabled());
}

// Choosing a quantity puts its default engineering unit into the unit field.
struct UnitCase {
    const char* name;
    // The index chosen in the type-of-data list.
    int type_of_data;
    int vife;  // chosen after the type, -1 for none
    QString unit;
};

void PrintTo(const UnitCase& c, std::ostream* out) { *out << c.name; }

class UnitFollowUp : public MeterBusFixture, public testing::WithParamInterface<UnitCase> {};

TEST_P(UnitFollowUp, SetsTheDefaultUnit)
{
    const UnitCase& c = GetParam();
    write_network_file({meter("Heat", 0, 5)});
    open();
    select_node(0);
    // The unit is first set to 7, so any other value afterwards proves that the choice wrote it.
    type(editor().TS_Variables->E_BACnet_EngUnit, "7");
    choose(editor().TS_Variables->CB_Var_ToD, c.type_of_data);
    if (c.vife >= 0)
        choose(editor().TS_Variables->CB_VIFE, c.vife);
    EXPECT_EQ(editor().TS_Variables->E_BACnet_EngUnit->text(), c.unit);
}

// Types 12 and 4 set their own units. With the type kept in the VIFE, the VIFE choice sets the
// unit: 51 gives 146 and 40 the same value as the no-unit row. With type 2, the later VIFE choice
// leaves that type's unit in place.
INSTANTIATE_TEST_SUITE_P(Table, UnitFollowUp, testing::Values(
    UnitCase{"FlowTemperatureIsCelsius", 12, -1, "62"},
    UnitCase{"OnTimeHasNoUnit", 4, -1, "95"},
    UnitCase{"VifeEnergyMWh", kTypeInVife, 51, "146"},
    UnitCase{"VifeResetCounterHasNoUnit", kTypeInVife, 40, "95"},
    UnitCase{"VifeLeftAloneForOtherTypes", 2, 51, "80"}),
    [](const auto& info) { return std::string(info.param.name); });

// A "By Position" variable hides the VIFE list, so a data type chosen for a
// variable whose type is given by its VIFE gives no unit.
TEST_F(MeterBusVariables, ByPositionChoicesGiveNoUnit)
{
    // The variable is loaded with unit 7, and the ASSERT makes sure that is shown before the
    // choice.
    TVariabile flow = value("Flow", kTypeInVife);
    flow.BACnet_EngUnit = 7;
    write_network_file({by_position("Water", 6, {flow})});
    open();
    select_variable(0, 0);
    ASSERT_EQ(editor().TS_Variables->E_BACnet_EngUnit->text(), "7");
    choose(editor().TS_Variables->CB_BACnet_DataType, kDataTypePositiveInteger);
    // The data type choice writes the same value as the rows whose names say there is no unit.
    EXPECT_EQ(editor().TS_Variables->E_BACnet_EngUnit->text(), "95");
}

// One variable typed into the page of a selected variable, and the message the
// variable button then shows.
struct VariableCase {
    const char* name;
    TNodo node;
    // A plain function pointer, so each row passes a lambda that captures nothing; it edits the
    // page after the variable is selected.
    void (*fill)(MeterBusFixture&, TFMeter_Bus&);
    // The catalogue message expected from the button.
    int refused;  // 0 when accepted
};

void PrintTo(const VariableCase& c, std::ostream* out) { *out << c.name; }

class VariableButton : public MeterBusFixture, public testing::WithParamInterface<VariableCase> {};

TEST_P(VariableButton, ModifyChecksThePageInOrder)
{
    write_network_file({GetParam().node});
    open();
    select_variable(0, 0);
    GetParam().fill(*this, editor());
    // The copy is taken after fill and before the click, so a change to the model can come only
    // from the button.
    const TVariabile before = editor().nodes()[0].Var_List[0];
    const int refused = GetParam().refused;
    if (refused)
        prompter_.expect_error(text(refused));
    click(editor().TS_Variables->btn_Add_Var);
    prompter_.verify();
    // The stored variable must equal the copy exactly when the click was refused.
    EXPECT_EQ(editor().nodes()[0].Var_List[0] == before, refused != 0);
    EXPECT_EQ(editor().Is_Change(), refused == 0);
}

// at_position builds a variable at the given list position, for example 0 in the row refused at
// position zero.
TVariabile at_position(std::uint8_t position)
{
    TVariabile variable = value("V");
    variable.Position = position;
    return variable;
}

// A string needs the variable-length dimension, and the length may be at most 191. A reset
// counter, VIFE 40, refuses a post operation that an energy VIFE, 51, takes. Position 0 is refused
// while its field is hidden. A storage number of 0x100000000, which is 2^32, and a unit of 65536
// are refused.
INSTANTIATE_TEST_SUITE_P(Table, VariableButton, testing::Values(
    VariableCase{"StringNeedsVariableLength", by_position("W", 6, {value("V")}),
                 [](MeterBusFixture&, TFMeter_Bus& e) {
                     choose(e.TS_Variables->CB_BACnet_DataType, kDataTypeString);
                     choose(e.TS_Variables->CB_Var_Dim, 1);
                 }, 332},
    VariableCase{"VariableLengthUpTo191", by_position("W", 6, {value("V")}),
                 [](MeterBusFixture&, TFMeter_Bus& e) {
                     choose(e.TS_Variables->CB_BACnet_DataType, kDataTypeString);
                     choose(e.TS_Variables->CB_Var_Dim, kDimensionVariableLength);
                     type(e.TS_Variables->E_Length, "192");
                 }, 329},
    VariableCase{"StringOfVariableLength", by_position("W", 6, {value("V")}),
                 [](MeterBusFixture&, TFMeter_Bus& e) {
                     choose(e.TS_Variables->CB_BACnet_DataType, kDataTypeString);
                     choose(e.TS_Variables->CB_Var_Dim, kDimensionVariableLength);
                     type(e.TS_Variables->E_Length, "191");
                 }, 0},
    VariableCase{"ResetCounterTakesNoPostOperation", meter("H", 0, 5, {value("V")}),
                 [](MeterBusFixture&, TFMeter_Bus& e) {
                     choose(e.TS_Variables->CB_Var_ToD, kTypeInVife);
                     choose(e.TS_Variables->CB_VIFE, 40);
                     choose(e.TS_Variables->CB_PostOpe, 7);
                 }, 335},
    VariableCase{"EnergyMWhTakesAPostOperation", meter("H", 0, 5, {value("V")}),
                 [](MeterBusFixture&, TFMeter_Bus& e) {
                     choose(e.TS_Variables->CB_Var_ToD, kTypeInVife);
                     choose(e.TS_Variables->CB_VIFE, 51);
                     choose(e.TS_Variables->CB_PostOpe, 7);
                 }, 0},
    VariableCase{"PositionZeroRefusedWhileHidden", meter("H", 0, 5, {at_position(0)}),
                 [](MeterBusFixture&, TFMeter_Bus& e) { ASSERT_TRUE(e.TS_Variables->E_Position->isHidden()); },
                 330},
    VariableCase{"StorageNumberBeyond32Bits", meter("H", 0, 5, {value("V")}),
                 [](MeterBusFixture&, TFMeter_Bus& e) { type(e.TS_Variables->E_Sto_Num, "0x100000000"); }, 327},
    VariableCase{"UnitBeyond65535", meter("H", 0, 5, {value("V")}),
                 [](MeterBusFixture&, TFMeter_Bus& e) { type(e.TS_Variables->E_BACnet_EngUnit, "65536"); }, 331}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeterBusVariables, AddTakesEveryFieldAndTheLargestStorageNumberIsSavedUnsigned)
{
    write_network_file({meter("Heat", 0, 5)});
    open();
    select_node(0);
    type(editor().TS_Variables->E_New_Var_Desc, "Energy total");
    choose(editor().TS_Variables->CB_Var_ToD, kTypeVifAscii);
    type(editor().TS_Variables->E_VIF_ASCII, "kWh");
    choose(editor().TS_Variables->CB_Var_FF, 1);
    choose(editor().TS_Variables->CB_Var_Dim, 3);
    choose(editor().TS_Variables->CB_Var_Unit, 2);
    // 0xFFFFFFFF is 4294967295, the largest 32-bit value, and it must be written to the file as
    // that unsigned number.
    type(editor().TS_Variables->E_Sto_Num, "0xFFFFFFFF");
    // "$FFFFF" is read as hexadecimal 1048575 and stored whole in Tariff.
    type(editor().TS_Variables->E_Tariff, "$FFFFF");
    click(editor().TS_Variables->CB_BCDtoINT);
    type(editor().TS_Variables->E_BACnet_EngUnit, "19");
    click(editor().TS_Variables->btn_Add_Var);
    EXPECT_EQ(variable_item(0, 0)->text(0), "VAR - Energy total");

    // OK saves the network and closes the editor, so the file can then be read back.
    click(editor().Btn_OK);
    EXPECT_FALSE(editor().isVisible());
    const auto file = read_whole_file(mbus());
    ASSERT_TRUE(file);
    EXPECT_THAT(*file, testing::HasSubstr("StoNumber=\"4294967295\""));
    const auto nodes = saved_nodes();
    ASSERT_EQ(nodes.size(), 1u);
    ASSERT_EQ(nodes[0].Var_List.size(), 1u);
    const TVariabile& saved = nodes[0].Var_List[0];
    EXPECT_EQ(saved.Type_Of_Data, kTypeVifAscii);
    EXPECT_EQ(saved.VIF_ASCII, "kWh");
    EXPECT_EQ(saved.Function_Field, 1);
    EXPECT_EQ(saved.Dimension, 3);
    EXPECT_EQ(saved.Unita, 2);
    EXPECT_EQ(saved.Storage_Number, 0xFFFFFFFFu);
    EXPECT_EQ(saved.Tariff, 0xFFFFF);
    EXPECT_TRUE(saved.BCDtoINT);
    EXPECT_EQ(saved.BACnet_EngUnit, 19);
    // The position field is hidden on the By Type page, yet the variable is saved with position 1.
    EXPECT_EQ(saved.Position, 1);
}

// A scan writes list positions the editor's lists do not have; changing the
// description of such a variable must not change them.
TEST_F(MeterBusVariables, PositionsOutsideTheListsAreKeptOnModify)
{
    // Type 65535, VIFE 200 and a cut-after of 255 have no entries in their lists, so the combos
    // open with no row chosen, at index -1.
    TVariabile scanned = value("Volume m3 (U0S0T0)", 65535);
    scanned.VIFE = 200;
    TNodo node = meter("KAM", 0, 5, {scanned});
    node.Cut_After = 255;
    write_network_file({node});
    open();
    select_variable(0, 0);
    EXPECT_EQ(editor().TS_Variables->CB_Var_ToD->currentIndex(), -1);
    EXPECT_EQ(editor().TS_Variables->CB_VIFE->currentIndex(), -1);
    type(editor().TS_Variables->E_New_Var_Desc, "Volume");
    click(editor().TS_Variables->btn_Add_Var);
    // The node is modified as well, to show that its cut-after value survives too.
    select_node(0);
    enter_node("Kamstrup", false, "5");
    const TNodo& kept = editor().nodes()[0];
    EXPECT_EQ(kept.Var_List[0].Description, "Volume");
    EXPECT_EQ(kept.Var_List[0].Type_Of_Data, 65535);
    EXPECT_EQ(kept.Var_List[0].VIFE, 200);
    EXPECT_EQ(kept.Cut_After, 255);
}

} // namespace
} // namespace tessaril::test

namespace tessaril::test {
namespace {

// The long lists open on a bounded number of rows and scroll, whatever the style.
TEST_F(MeterBusVariables, LongDropDownListsShowABoundedNumberOfRows)
{
    write_network_file({meter("Heat", 0, 5, {value("Energy")})});
    open();
    select_variable(0, 0);
    // For a row height r, the open list's viewport must lie between (kListRows - 1) times r and
    // kListRows times r.
    for (QComboBox* box : {editor().TS_Variables->CB_VIFE, editor().TS_Variables->CB_Var_ToD}) {
        // The trace names which box failed.
        SCOPED_TRACE(box->objectName().toStdString());
        box->showPopup();
        QAbstractItemView* list = box->view();
        // The popup must be exposed before its geometry is read.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const int row = list->sizeHintForRow(0);
        EXPECT_LE(list->viewport()->height(), MeterBusVariablePage::kListRows * row);
        EXPECT_GE(list->viewport()->height(), (MeterBusVariablePage::kListRows - 1) * row);
        // Each popup is closed before the next one opens.
        box->hidePopup();
    }
}

} // namespace
} // namespace tessaril::test
