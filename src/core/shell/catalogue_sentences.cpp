/*
 * Takes one sentence out of a catalogue entry whose sentences are split by '|', trims the blanks
 * around it, and fills its %1 to %9 markers. When the loaded entry holds too few sentences or the
 * chosen one is blank, the sentence comes from the built-in default instead; if that also has
 * none, the result is an empty string.
 */
#include "core/shell/catalogue_sentences.h"

#include <optional>
#include <string_view>

namespace tessaril {
namespace {

constexpr char kSentenceEnd = '|';

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    // For "  ab ": first is 2 and the last non-blank is 3, so the length is 3 - 2 + 1 = 2, giving
    // "ab".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Sentence `index` of `entry`, or nothing when the entry holds fewer.
std::optional<std::string_view> sentence_of(std::string_view entry, int index)
{
    // Each pass drops one sentence and its '|'; for "A|B" with index 2, the second find fails and
    // nothing is returned.
    for (int i = 0; i < index; ++i) {
        const auto end = entry.find(kSentenceEnd);
        if (end == std::string_view::npos)
            return std::nullopt;
        entry.remove_prefix(end + 1);
    }
    // The last sentence has no '|', so find returns npos and substr keeps the rest of the entry.
    const auto sentence = trimmed(entry.substr(0, entry.find(kSentenceEnd)));
    // A blank sentence counts as missing, which also covers the single-blank text of entries
    // without a default.
    if (sentence.empty())
        return std::nullopt;
    return sentence;
}

// `sentence` with %1 ... %9 replaced by the arguments; a marker without an
// argument stays as it is.
std::string filled(std::string_view sentence, std::span<const std::string> arguments)
{
    std::string out;
    for (std::size_t i = 0; i < sentence.size(); ++i) {
        const char next = i + 1 < sentence.size() ? sentence[i + 1] : '\0';
        const auto argument = static_cast<std::size_t>(next - '1');
        // Same marker rule as catalogue_message: a marker without an argument stays, and inserted
        // text is not rescanned.
        if (sentence[i] == '%' && next >= '1' && next <= '9' && argument < arguments.size()) {
            out += arguments[argument];
            ++i;
        } else {
            out += sentence[i];
        }
    }
    return out;
}

} // namespace

std::string catalogue_sentence(const Catalogue& catalogue, CatalogueSentence which,
                               std::span<const std::string> arguments)
{
    auto sentence = sentence_of(catalogue.text(which.message), which.sentence);
    if (!sentence)
        sentence = sentence_of(Catalogue::default_text(which.message), which.sentence);
    return filled(sentence.value_or(std::string_view{}), arguments);
}

} // namespace tessaril
