#pragma once
// The message catalogue: every text the windows show, addressed by entry number,
// filled with the built-in English texts and overridden by a language file.

#include <string>
#include <string_view>
#include <vector>

namespace tessaril {

class Catalogue {
public:
    // Number of entries, 0 to kSize - 1; shared with the language files.
    static constexpr int kSize = 2600;

    // A catalogue holding the built-in English texts.
    Catalogue();

    // Puts back the built-in English text of every entry.
    void reset_to_defaults();

    // The text of entry `number`; an empty text for a number outside the catalogue.
    const std::string& text(int number) const;

    // Replaces the text of entry `number`; false (and no change) outside the catalogue.
    [[nodiscard]] bool replace(int number, std::string text);

    // Number of entries (always kSize).
    int size() const { return static_cast<int>(texts_.size()); }

    // The built-in English text of entry `number` (a single blank for entries
    // without one, an empty text outside the catalogue).
    static std::string_view default_text(int number);

private:
    std::vector<std::string> texts_;
};

} // namespace tessaril
