#pragma once
// A note of a recovery: a value the images could not carry, why, and what was
// written in its place, as a catalogue message and its arguments (file names,
// elements, counts and values, which no language changes).

#include "core/shell/catalogue_message.h"

#include <string>
#include <vector>

namespace tessaril::compiler {

struct RecoveryNote {
    int message;
    std::vector<std::string> arguments;

    friend bool operator==(const RecoveryNote&, const RecoveryNote&) = default;
};

// The note as `catalogue` words it: "what: why; written: instead".
inline std::string note_text(const RecoveryNote& note, const Catalogue& catalogue)
{
    return catalogue_message(catalogue, note.message, note.arguments);
}

} // namespace tessaril::compiler
