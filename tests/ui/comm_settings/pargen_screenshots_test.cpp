// Set Communication in English and Italian, for each BACnet type and with a
// collapsed group: every text shows in full and no control covers another.

#include "pargen_fixture.h"

#include "../window_fit.h"
#include "core/shell/language_file.h"

namespace tessaril::test {
namespace {

// The Italian texts of the dialog, as a translator writes them.
constexpr std::string_view kItalian =
    "\xEF\xBB\xBF"
    "STR123 = Imposta Comunicazione\r\n"
    "STR124 = Impostazioni di comunicazione\r\n"
    "STR125 = OK\r\nSTR126 = Annulla\r\n"
    "STR128 = \xC2\xB6 BACnet \xC2\xB6\r\n"
    "STR129 = INDIRIZZO IP\r\nSTR130 = Maschera di SOTTORETE\r\nSTR131 = GATEWAY\r\n"
    "STR132 = Porta\r\nSTR133 = Nome dispositivo BACnet\r\nSTR134 = Identificativo dispositivo\r\n"
    "STR135 = \xC2\xB6 BACnet \xC2\xB6\r\n"
    "STR136 = Velocit\xC3\xA0 (baud)\r\nSTR137 = Parit\xC3\xA0\r\nSTR138 = Indirizzo MAC\r\n"
    "STR139 = Nome dispositivo BACnet\r\nSTR140 = \xC2\xB6 Tipo BACnet \xC2\xB6\r\nSTR141 = Tipo\r\n"
    "STR198 = \xC2\xB6 M-Bus \xC2\xB6\r\nSTR199 = Velocit\xC3\xA0 (baud)\r\nSTR200 = Parit\xC3\xA0\r\n"
    "STR201 = Ritardo ciclico (s)\r\n"
    "STR202 = \xC2\xB6Valore di stato del nodo quando lo slave non \xC3\xA8 \xC2\xB6\r\n"
    "STR203 = presente\r\nSTR204 = Comprimi\r\nSTR205 = Espandi\r\n"
    "STR1049 = Istanza dispositivo\r\nSTR1051 = Max Master\r\nSTR1052 = Max Info Frames\r\n"
    "STR1055 = Rete\r\nSTR1152 = Descrizione BACnet fino a 32 caratteri\r\n"
    "STR1153 = Descrizione BACnet fino a 32 caratteri\r\nSTR1920 = Abilita BBMD\r\n"
    "STR1921 = Accetta FDR\r\nSTR1981 = \xC2\xB6 Ethernet \xC2\xB6\r\nSTR1982 = INDIRIZZO IP\r\n"
    "STR1983 = Maschera di SOTTORETE\r\nSTR1984 = GATEWAY\r\n"
    "STR2316 = Usa campo C fisso\r\nSTR2338 = Estensione timeout ms\r\n"
    "STR2344 = Reset ogni 24h\r\n";

struct Shot {
    const char* name;
    int type;
    ParGenGroup* TFParGen::*collapsed; // a group to collapse first, or none
};

void PrintTo(const Shot& shot, std::ostream* os) { *os << shot.name; }

const Shot kShots[] = {
    {"ip", kBACnetIp, nullptr},
    {"mstp", kBACnetMstp, nullptr},
    {"mstp_new", kBACnetMstpNew, nullptr},
    {"ip_bacnet_collapsed", kBACnetIp, &TFParGen::GB_BACnet},
    {"mstp_new_mbus_collapsed", kBACnetMstpNew, &TFParGen::GB_MBus},
};

class ParGenScreenshots : public ParGenFixture,
                          public testing::WithParamInterface<std::tuple<const char*, Shot>> {};

TEST_P(ParGenScreenshots, TextsFitAndNothingOverlaps)
{
    const auto& [language, shot] = GetParam();
    if (std::string_view(language) == "Italiano") {
        apply_language_bytes(catalogue_, kItalian);
        dialog().Set_Lang();
    }
    CommSettings settings;
    settings.BACnet_Type = shot.type;
    settings.BACnet_NAME_STA = "Boiler room west wing BACnet 01";
    write_file(settings);
    open();
    if (shot.collapsed)
        click((dialog().*shot.collapsed)->Btn_Collapse);
    shoot(&dialog(), QString("pargen_%1_%2").arg(shot.name, language));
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
