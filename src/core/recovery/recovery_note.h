#pragma once
// A note of a recovery: a value the images could not carry, why, and what was
// written in its place.

#include <string>

namespace tessaril::compiler {

struct RecoveryNote {
    std::string subject; // the file and the elements, attributes or records concerned
    std::string reason;  // why the images do not hold them
    std::string chosen;  // what the recovered files hold instead

    friend bool operator==(const RecoveryNote&, const RecoveryNote&) = default;
};

// "subject: reason; written: chosen" on one line.
inline std::string note_text(const RecoveryNote& note)
{
    return note.subject + ": " + note.reason + "; written: " + note.chosen;
}

} // namespace tessaril::compiler
