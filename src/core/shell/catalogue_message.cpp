/*
 * Expands a catalogue entry by copying it one character at a time, putting argument n in place of
 * each %n for which that argument exists.
 */
#include "core/shell/catalogue_message.h"

#include <string_view>

namespace tessaril {

std::string catalogue_message(const Catalogue& catalogue, int message, std::span<const std::string> arguments)
{
    const std::string_view text = catalogue.text(message);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // For a next character outside '1' to '9' this wraps to a huge value, but only the range
        // tests read it; for example %3 with two arguments is copied as written.
        const auto argument = static_cast<std::size_t>(next - '1');
        if (text[i] == '%' && next >= '1' && next <= '9' && argument < arguments.size()) {
            out += arguments[argument];
            // Skips the digit; the inserted text is not scanned again, so a % inside an argument
            // stays as it is.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace tessaril
