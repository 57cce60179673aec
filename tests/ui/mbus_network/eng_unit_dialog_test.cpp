// Select the BACnet Engineering Unit, opened from the network editor's unit
// field: the name of the unit shown, the units of each quantity group, and the
// number taken back into the field.

#include "meter_bus_fixture.h"

#include "../shell/shell_fixture.h"

namespace tessaril::test {
namespace {

class EngUnitDialog : public MeterBusFixture {
protected:
    EngUnitDialog()
    {
        // Every test here starts from a network of one meter, "Heat" at primary address 5, with
        // one variable "Energy", so select_variable(0, 0) always reaches that variable's unit
        // field.
        write_network_file({meter("Heat", 0, 5, {value("Energy")})});
    }

    // Opens the dialog by double-clicking the editor's unit field holding `unit`;
    // `act` runs while it is shown and must close it.
    void open_from_field(const QString& unit, const std::function<void()>& act)
    {
        // The unit is typed before the double-click because the dialog takes its starting number
        // from the field when it opens, as ShowsTheNameOfTheFieldsUnit checks.
        type(editor().TS_Variables->E_BACnet_EngUnit, unit);
        // WhenShown is set up before the double-click because the dialog is shown during that
        // click, and `act` has to run while it is up.
        WhenShown shown(&eng_unit(), act);
        QTest::mouseDClick(editor().TS_Variables->E_BACnet_EngUnit, Qt::LeftButton);
        // ran() proves that the double-click opened the dialog, and the visibility check proves
        // that `act` closed it, so the next call starts with the dialog hidden.
        EXPECT_TRUE(shown.ran());
        EXPECT_FALSE(eng_unit().isVisible());
    }

    // Collects the unit list's entry texts in list order, for comparing a group's offered units
    // with an expected list.
    QStringList unit_list()
    {
        QStringList texts;
        for (int i = 0; i < eng_unit().CB_Select_Unit->count(); ++i)
            texts << eng_unit().CB_Select_Unit->itemText(i);
        return texts;
    }
};

TEST_F(EngUnitDialog, ShowsTheNameOfTheFieldsUnit)
{
    open();
    select_variable(0, 0);
    // Each pair is the field text and the label the dialog should show. 207, 300 and an empty
    // field all show "-> unknown", while "0x3E", which is 62 in hexadecimal, shows the same name
    // as "62".
    const std::pair<QString, QString> cases[] = {
        {"62", "-> degrees-Celsius"}, {"207", "-> unknown"}, {"300", "-> unknown"},
        {"", "-> unknown"}, {"0x3E", "-> degrees-Celsius"}};
    for (const auto& [unit, label] : cases) {
        QString shown;
        QString number;
        open_from_field(unit, [&] {
            shown = eng_unit().Label5->text();
            number = eng_unit().E_Selected_EU->text();
            click(eng_unit().Btn_Cancel);
        });
        EXPECT_EQ(shown, label) << unit.toStdString();
        // The number box shows the field text exactly as typed, so "0x3E" and an empty field come
        // back unchanged.
        EXPECT_EQ(number, unit);
        EXPECT_EQ(editor().TS_Variables->E_BACnet_EngUnit->text(), unit) << "Cancel leaves the field";
    }
}

// `group` and `entry` are indexes into the type and unit lists; `number` and `label` are what the
// field and label must show after Select and OK.
struct PickCase {
    const char* name;
    int group;
    int entry;  // -1: the last entry
    QString number;
    QString label;
};

// Makes gtest print only the case name in failure messages instead of the struct's bytes.
void PrintTo(const PickCase& c, std::ostream* out) { *out << c.name; }

class PickUnit : public EngUnitDialog, public testing::WithParamInterface<PickCase> {};

TEST_P(PickUnit, OkPutsThePickedNumberIntoTheField)
{
    const PickCase& c = GetParam();
    open();
    select_variable(0, 0);
    QString label;
    // The field starts at 95, and none of the picked numbers is 95, so each case proves that OK
    // wrote the pick.
    open_from_field("95", [&] {
        choose(eng_unit().CB_Select_Type, c.group);
        // An entry of -1 is resolved against the list's current count after the group is chosen,
        // so it takes whichever unit ends that group's list; for group 22 the table expects 236.
        const int entry = c.entry < 0 ? eng_unit().CB_Select_Unit->count() - 1 : c.entry;
        choose(eng_unit().CB_Select_Unit, entry);
        // Select copies the picked unit into the number box and the label; the label is read
        // before OK because OK closes the dialog.
        click(eng_unit().Btn_Select_Eng_Unit);
        label = eng_unit().Label5->text();
        click(eng_unit().Btn_OK);
    });
    EXPECT_EQ(editor().TS_Variables->E_BACnet_EngUnit->text(), c.number);
    EXPECT_EQ(label, c.label);
}

// Group 22 entry 29 gives 207, yet it is still labelled "-> unknown" as in the field test; group 1
// entry 1 is 116, square-centimeters, matching the order AreaOffersItsUnitsInOrder expects.
INSTANTIATE_TEST_SUITE_P(Table, PickUnit, testing::Values(
    PickCase{"OtherLast", 22, -1, "236", "-> minutes-per-degree-kelvin"},
    PickCase{"OtherPerMille", 22, 29, "207", "-> unknown"},
    PickCase{"AreaSquareCentimeters", 1, 1, "116", "-> square-centimeters"},
    PickCase{"AccelerationOnly", 0, 0, "166", "-> meters-per-second-per-second"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngUnitDialog, AreaOffersItsUnitsInOrder)
{
    open();
    select_variable(0, 0);
    QStringList texts;
    QStringList numbers;
    open_from_field("95", [&] {
        choose(eng_unit().CB_Select_Type, 1);
        texts = unit_list();
        // Each entry is chosen and Select pressed, so the number box shows that entry's number;
        // the numbers are collected in list order.
        for (int entry = 0; entry < eng_unit().CB_Select_Unit->count(); ++entry) {
            choose(eng_unit().CB_Select_Unit, entry);
            click(eng_unit().Btn_Select_Eng_Unit);
            numbers << eng_unit().E_Selected_EU->text();
        }
        click(eng_unit().Btn_Cancel);
    });
    EXPECT_EQ(texts, (QStringList{"square-meters", "square-centimeters", "square-feet", "square-inches"}));
    // The numbers do not follow the list order (square-meters 0, square-centimeters 116,
    // square-feet 1, square-inches 115), so an entry's index is not its unit number.
    EXPECT_EQ(numbers, (QStringList{"0", "116", "1", "115"}));
}

TEST_F(EngUnitDialog, TheGroupChosenLastIsOfferedAgain)
{
    open();
    select_variable(0, 0);
    open_from_field("95", [&] {
        // Group 20 is chosen and a unit picked, then the dialog is cancelled. On reopening, the
        // group is still "Volume" but the unit list starts over from its first unit.
        choose(eng_unit().CB_Select_Type, 20);
        choose(eng_unit().CB_Select_Unit, 3);
        click(eng_unit().Btn_Cancel);
    });
    QString group;
    QString first_unit;
    open_from_field("95", [&] {
        group = eng_unit().CB_Select_Type->currentText();
        first_unit = eng_unit().CB_Select_Unit->currentText();
        click(eng_unit().Btn_Cancel);
    });
    EXPECT_EQ(group, "Volume");
    EXPECT_EQ(first_unit, "cubic-feet") << "the group's list again, from its first unit";
}

TEST_F(EngUnitDialog, TheSmallButtonOpensItToo)
{
    open();
    select_variable(0, 0);
    // Here the dialog is opened by the button beside the field instead of the double-click. Typing
    // 62 in the number box and pressing OK must put 62 into the field.
    WhenShown shown(&eng_unit(), [&] {
        type(eng_unit().E_Selected_EU, "62");
        click(eng_unit().Btn_OK);
    });
    click(editor().TS_Variables->Btn_BACnet_Eng_Unit);
    EXPECT_TRUE(shown.ran());
    EXPECT_EQ(editor().TS_Variables->E_BACnet_EngUnit->text(), "62");
}

} // namespace
} // namespace tessaril::test
