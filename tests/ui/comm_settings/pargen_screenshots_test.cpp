// Set Communication in English and Italian, for each BACnet type, with a collapsed
// group and on a 768-pixel screen: every text shows in full and no control covers
// another.

#include "pargen_fixture.h"

#include "window_fit.h"
#include "core/shell/language_file.h"

#include <QScrollArea>

#include <optional>

namespace tessaril::test {
namespace {

struct Shot {
    const char* name;
    int type;
    ParGenGroup* TFParGen::*collapsed; // a group to collapse first, or none
    int screen_height = 0;              // a low screen to show the dialog on, or none
};

void PrintTo(const Shot& shot, std::ostream* os) { *os << shot.name; }

const Shot kShots[] = {
    {"ip", kBACnetIp, nullptr},
    {"mstp", kBACnetMstp, nullptr},
    {"mstp_new", kBACnetMstpNew, nullptr},
    {"ip_bacnet_collapsed", kBACnetIp, &TFParGen::GB_BACnet},
    {"mstp_new_mbus_collapsed", kBACnetMstpNew, &TFParGen::GB_MBus},
    {"mstp_new_768", kBACnetMstpNew, nullptr, 768},
};

class ParGenScreenshots : public ParGenFixture,
                          public testing::WithParamInterface<std::tuple<const char*, Shot>> {};

TEST_P(ParGenScreenshots, TextsFitAndNothingOverlaps)
{
    const auto& [language, shot] = GetParam();
    if (std::string_view(language) == "Italiano") {
        ASSERT_TRUE(apply_language_file(catalogue_, std::filesystem::path(TESSARIL_SOURCE_DIR)
                                                        / "apps/tessaril/LANGUAGE/Italiano.lng"));
        dialog().Set_Lang();
        ASSERT_EQ(dialog().windowTitle(), "Imposta Comunicazione");
    }
    CommSettings settings;
    settings.BACnet_Type = shot.type;
    settings.BACnet_NAME_STA = "Boiler room west wing BACnet 01";
    write_file(settings);
    std::optional<ScreenSize> low;
    if (shot.screen_height)
        low.emplace(1024, shot.screen_height);
    open();
    if (shot.collapsed)
        click((dialog().*shot.collapsed)->Btn_Collapse);
    shoot(&dialog(), QString("pargen_%1_%2").arg(shot.name, language));
    // The groups inside their scroll area.
    EXPECT_EQ(misplaced(&dialog(), dialog().groups_area->widget()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Shots, ParGenScreenshots,
                         testing::Combine(testing::Values("English", "Italiano"),
                                          testing::ValuesIn(kShots)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_"
                                    + std::get<1>(info.param).name;
                         });

} // namespace
} // namespace tessaril::test
