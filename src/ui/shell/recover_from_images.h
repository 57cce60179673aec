#pragma once
// Recover from images: a new configuration rebuilt from bank images (those of a
// bin folder, one image, or an image read out of a device) under a name that
// follows the New Configuration rules.

#include "core/compiler/bank_compiler.h"

#include <string>
#include <vector>

namespace tessaril {

struct AppState;
class Prompter;

// Checks `name` as New Configuration does; a refused name is shown. True when a
// configuration can be recovered under it.
[[nodiscard]] bool recovery_name_accepted(const AppState& state, Prompter& prompter, const std::string& name);

// Checks `name` as New Configuration does, asks for a bank image (or a bin folder),
// recovers the configuration into a new folder of that name and shows what the
// images could not carry. A refusal is shown with the file and the reason, and
// nothing is written. True when the configuration was created.
[[nodiscard]] bool recover_from_images(const AppState& state, Prompter& prompter, const std::string& name);

// Recovers the configuration of `images`, already read, into a new folder `name`
// and shows what the images could not carry. A refusal (also a folder of that name
// made meanwhile) is shown with the reason, and nothing is written. True when the
// configuration was created.
[[nodiscard]] bool recover_read_images(const AppState& state, Prompter& prompter, const std::string& name,
                                       const std::vector<compiler::BankImage>& images);

} // namespace tessaril
