// Catalogue messages with arguments: each argument at its marker, in the order
// the language puts them.

#include "core/recovery/recovery_messages.h"
#include "core/shell/catalogue_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaril {
namespace {

// One row of the table: the message number, an optional language-file text installed through
// replace before formatting, the arguments in marker order, and the exact string catalogue_message
// must give back.
struct MessageCase {
    const char* name;
    int message;
    const char* translated; // the language file's text of the message; null keeps the built-in one
    std::vector<std::string> arguments;
    const char* expected;
};

// Lets gtest name a failing case by its name field instead of printing the struct's bytes.
void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

class CatalogueMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(CatalogueMessage, PutsEachArgumentAtItsMarker)
{
    const auto& c = GetParam();
    Catalogue catalogue;
    if (c.translated) {
        // ASSERT rather than EXPECT, so a refused replacement ends the case instead of comparing
        // against the built-in text.
        ASSERT_TRUE(catalogue.replace(c.message, c.translated));
    }
    EXPECT_EQ(catalogue_message(catalogue, c.message, c.arguments), c.expected);
}

using compiler::kReadCannotUsePort;
using compiler::kReadLocalFailure;
using compiler::kReadOtherKind;

// The cases show markers are filled in one pass: "%1 e %2" with arguments "%2" and "x" gives "%2 e
// x", so an argument's own marker text is never expanded again. A marker with no matching
// argument, like the %2 of "100%2", stays as written, and with no arguments the built-in "%1: %2"
// comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, CatalogueMessage, ::testing::Values(
    MessageCase{"BuiltIn", kReadCannotUsePort, nullptr, {"/dev/ttyS0", "no such file"},
                "cannot use the port /dev/ttyS0: no such file"},
    MessageCase{"ArgumentsInTheirOrder", kReadOtherKind, nullptr, {"COM3", "85", "97"},
                "COM3: the device reports the kind code 0x85, not the MS/TP serial device's 0x97"},
    MessageCase{"TranslatedInAnotherOrder", kReadLocalFailure, "due %2 e %1", {"a", "b"}, "due b e a"},
    MessageCase{"ArgumentAsTextIsNotReadAgain", kReadLocalFailure, "%1 e %2", {"%2", "x"}, "%2 e x"},
    MessageCase{"MarkerWithoutArgumentStays", kReadLocalFailure, "%1 al 100%2", {"su"}, "su al 100%2"},
    MessageCase{"NoArguments", kReadLocalFailure, nullptr, {}, "%1: %2"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaril
