// The network editor and its two small dialogs in English and Italian: every text
// shows in full and no control covers another.

#include "meter_bus_fixture.h"

#include "window_fit.h"

namespace tessaril::test {
namespace {

// The parameter is the language name; "Italiano" switches to Italian in SetUp before any window
// opens, and any other value keeps English.
class MeterBusScreenshots : public MeterBusFixture, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        if (std::string_view(GetParam()) == "Italiano")
            use_italian();
    }

    // Files are named "mbus_<what>_<language>", for example mbus_editor_node_Italiano.
    QString name(const char* what) const { return QString("mbus_%1_%2").arg(what, GetParam()); }

    // Saves the window once the layout has followed the texts the selection changed.
    void shoot(QWidget* window, const char* what)
    {
        QApplication::processEvents();
        test::shoot(window, name(what));
    }
};

TEST_P(MeterBusScreenshots, EditorTextsFitAndNothingOverlaps)
{
    // The descriptions are long so that clipped text would show. The by-position node puts its
    // variable at position 7 and makes the by-position page show data.
    TVariabile by_position = value("Return temperature of the second circuit");
    by_position.Position = 7;
    by_position.Dimension = 7;
    by_position.Length = 12;
    by_position.BACnet_DataType = 3;
    TNodo second = meter("Water meter, staircase B", kSecondaryAddressing, 12345678, {by_position});
    second.Var_List_Type = kByPosition;
    TVariabile energy = value("Energy of the district heating", 19);
    energy.VIFE = 51;
    energy.BACnet_EngUnit = 146;
    TNodo wireless = meter("Radio water meter, flat 4", 0, 7, {value("Volume", 2)});
    // The attributes kept from the file make the third node a wireless one; its tree label gets a
    // suffix that changes with the language, checked below.
    wireless.Kept.attributes = {{"MBus_Type", "2"}, {"wMBus_ManID", "1234"}, {"wMBus_Add", "305419896"}};
    write_network_file({meter("Heat meter, plant room", 0, 5, {energy, value("Flow temperature", 12)}),
                        second, wireless});
    open();
    EXPECT_EQ(node_item(2)->text(0), GetParam() == std::string_view("Italiano")
                                         ? "ID 7 - Radio water meter, flat 4 (M-Bus via radio)"
                                         : "ID 7 - Radio water meter, flat 4 (wireless M-Bus)");
    // Each selection changes the visible page and its texts before the shot.
    select_node(0);
    shoot(&editor(), "editor_node");
    select_variable(0, 0);
    shoot(&editor(), "editor_by_type");
    select_variable(1, 0);
    shoot(&editor(), "editor_by_position");
    select_node(2);
    shoot(&editor(), "editor_wireless");
}

TEST_P(MeterBusScreenshots, SmallDialogsTextsFitAndNothingOverlaps)
{
    // Each dialog is prepared, shown and waited on until the window is exposed, so the shot has a
    // real on-screen layout to save.
    eng_unit().prepare("62");
    eng_unit().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&eng_unit()));
    shoot(&eng_unit(), "eng_unit");
    new_id().prepare(meter("Heat meter", kSecondaryAddressing, 12345678), {});
    new_id().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&new_id()));
    shoot(&new_id(), "new_node_id");
}

INSTANTIATE_TEST_SUITE_P(Languages, MeterBusScreenshots, testing::Values("English", "Italiano"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace tessaril::test
