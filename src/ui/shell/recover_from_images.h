#pragma once
// Recover from images: a new configuration rebuilt from the bank images of a bin
// folder or from one image, under a name that follows the New Configuration rules.

#include <string>

namespace tessaril {

struct AppState;
class Prompter;

// Checks `name` as New Configuration does, asks for a bank image (or a bin folder),
// recovers the configuration into a new folder of that name and shows what the
// images could not carry. A refusal is shown with the file and the reason, and
// nothing is written. True when the configuration was created.
[[nodiscard]] bool recover_from_images(const AppState& state, Prompter& prompter, const std::string& name);

} // namespace tessaril
