/*
 * Checks locale_of_language, which turns a language file's name into a QLocale language. The name
 * in its own tongue or in English, capitalized or in lower case, gives that language, while an
 * unknown name, a name with a trailing digit or the empty string gives none.
 */
#include "io/shell/qt_translations.h"

#include <gtest/gtest.h>

namespace tessaril {
namespace {

struct LanguageCase {
    const char* name;                    // as a language file is called
    std::optional<QLocale::Language> language;
};

// Quotes the name so the empty case shows as "" in test output.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class LocaleOfLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(LocaleOfLanguage, NamesTheLanguageInItsOwnTongueOrInEnglish)
{
    // Names with accented letters are stored as UTF-8 bytes, hence fromUtf8.
    const auto locale = locale_of_language(QString::fromUtf8(GetParam().name));
    ASSERT_EQ(locale.has_value(), GetParam().language.has_value());
    if (locale) {
        EXPECT_EQ(locale->language(), *GetParam().language);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, LocaleOfLanguage,
    testing::Values(LanguageCase{"Italiano", QLocale::Italian},
                    LanguageCase{"italiano", QLocale::Italian},
                    LanguageCase{"Italian", QLocale::Italian},
                    LanguageCase{"English", QLocale::English},
                    LanguageCase{"Deutsch", QLocale::German},
                    LanguageCase{"Fran\xC3\xA7" "ais", QLocale::French},
                    LanguageCase{"Espa\xC3\xB1ol", QLocale::Spanish},
                    LanguageCase{"Nowhereish", std::nullopt},
                    LanguageCase{"Italiano2", std::nullopt},
                    LanguageCase{"", std::nullopt}));

} // namespace
} // namespace tessaril
