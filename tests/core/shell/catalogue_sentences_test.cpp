// Entries of several sentences: the sentence asked for, its arguments in place,
// and the built-in English sentence where a language file's entry holds fewer.

#include "core/shell/catalogue_sentences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaril {
namespace {

constexpr int kEntry = 2450; // an entry whose built-in text holds six sentences

struct SentenceCase {
    const char* name;
    const char* translated; // the language file's text of the entry; null keeps the built-in one
    int sentence;
    std::vector<std::string> arguments;
    const char* expected;
};

void PrintTo(const SentenceCase& c, std::ostream* out) { *out << c.name; }

class CatalogueSentences : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(CatalogueSentences, GiveTheSentenceWithItsArguments)
{
    const auto& c = GetParam();
    Catalogue catalogue;
    if (c.translated) {
        ASSERT_TRUE(catalogue.replace(kEntry, c.translated));
    }
    EXPECT_EQ(catalogue_sentence(catalogue, {kEntry, c.sentence}, c.arguments), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CatalogueSentences, ::testing::Values(
    SentenceCase{"FirstBuiltIn", nullptr, 0, {"/dev/ttyS0", "no such file"},
                 "cannot use the port /dev/ttyS0: no such file"},
    SentenceCase{"ArgumentsInTheirOrder", nullptr, 2, {"COM3", "85", "97"},
                 "COM3: the device reports the kind code 0x85, not the MS/TP serial device's 0x97"},
    SentenceCase{"LastBuiltIn", nullptr, 5, {"COM3", "disk full"}, "COM3: disk full"},
    SentenceCase{"Translated", "uno %1 | due %2 e %1 | tre", 1, {"a", "b"}, "due b e a"},
    SentenceCase{"ArgumentAsTextIsNotReadAgain", "%1 e %2", 0, {"%2", "x"}, "%2 e x"},
    SentenceCase{"MarkerWithoutArgumentStays", "%1 al 100%2", 0, {"su"}, "su al 100%2"},
    SentenceCase{"FewerSentencesGiveTheBuiltInOne", "uno | due", 3, {"COM3"}, "COM3: the read was stopped"},
    SentenceCase{"EmptySentenceGivesTheBuiltInOne", "uno |  | tre", 1, {"COM3", "no reply"},
                 "COM3: the device did not answer as expected: no reply"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CatalogueSentences, AnEntryOfOneSentenceIsThatSentence)
{
    const Catalogue catalogue;
    EXPECT_EQ(catalogue_sentence(catalogue, {2451, 0}, std::vector<std::string>{"/opt/x", "gone"}),
              "Error! Cannot start /opt/x: gone");
}

} // namespace
} // namespace tessaril
