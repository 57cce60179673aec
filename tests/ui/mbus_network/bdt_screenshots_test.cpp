// The broadcast distribution table in English and Italian: every text shows in
// full and no control covers another.

#include "bdt_fixture.h"

#include "window_fit.h"
#include "core/shell/language_file.h"

#include <QHeaderView>

namespace tessaril::test {
namespace {

// Italian texts of the dialog; the delivered Italiano.lng does not translate it yet.
constexpr std::string_view kItalian =
    "\xEF\xBB\xBF"
    "STR2100 = Accesso alla tabella di distribuzione broadcast\r\n"
    "STR2101 = Accesso alla tabella di distribuzione broadcast\r\n"
    "STR2102 = OK\r\nSTR2103 = Annulla\r\nSTR2104 = Elimina riga\r\nSTR2105 = Inserisci riga\r\n"
    "STR2106 = Copia riga\r\nSTR2107 = Incolla riga\r\n"
    "STR2114 = N\r\nSTR2115 = Abilita\r\nSTR2116 = Indirizzo IP\r\n"
    "STR2117 = Maschera di sottorete\r\nSTR2118 = Porta\r\nSTR2119 = Descrizione\r\n";

// The parameter is the language name, which also names the screenshot.
class BdtScreenshots : public BdtFixture, public testing::WithParamInterface<const char*> {};

TEST_P(BdtScreenshots, TextsFitAndNothingOverlaps)
{
    // English keeps the catalogue's built-in texts; Italian loads kItalian and calls Set_Lang
    // before the dialog is shown.
    if (std::string_view(GetParam()) == "Italiano") {
        apply_language_bytes(catalogue_, kItalian);
        dialog().Set_Lang();
    }
    // Long mnemonics, a lower-case "y" and the widest addresses fill the cells as a real table
    // might.
    write_file({rule("Y", "192.168.1.20", "255.255.255.0", "47808", "Plant room, north building"),
                rule("N", "10.0.4.1", "255.255.0.0", "47809", "Office block"),
                rule("y", "172.16.254.254", "255.255.255.255", "65535",
                     "Remote site over the company network, second floor")});
    open();
    // shoot is given the dialog and a name such as bdt_Italiano.
    shoot(&dialog(), QString("bdt_%1").arg(GetParam()));
    // No header may need more width than its column has, so each header text shows in full.
    for (int column = 0; column < T::kColumnCount; ++column) {
        const QString header = grid().horizontalHeaderItem(column)->text();
        EXPECT_LE(grid().horizontalHeader()->sectionSizeHint(column),
                  grid().columnWidth(column))
            << header.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, BdtScreenshots, testing::Values("English", "Italiano"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace tessaril::test
