#pragma once
// Catalogue entries that hold several sentences of one kind, one after another,
// each ended by "|" but the last; a sentence takes its arguments at %1, %2, ...
// So a family of notes (the losses of a recovery, the reasons a read failed)
// shares a few entries, and a language file translates each sentence in place.

#include "core/shell/catalogue.h"

#include <span>
#include <string>

namespace tessaril {

// One sentence of a catalogue entry: the entry's number and the sentence's place in it, from 0.
struct CatalogueSentence {
    int message;
    int sentence;

    friend bool operator==(const CatalogueSentence&, const CatalogueSentence&) = default;
};

// The sentence `which` of `catalogue` with `arguments` in place of %1, %2, ...
// A language file whose entry holds fewer sentences gives the built-in English one.
[[nodiscard]] std::string catalogue_sentence(const Catalogue& catalogue, CatalogueSentence which,
                                             std::span<const std::string> arguments = {});

} // namespace tessaril
