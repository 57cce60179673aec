#pragma once
// Catalogue messages that take arguments: a message names the places of its
// arguments %1, %2, ... so that a translation may put them where its language
// wants them.

#include "core/shell/catalogue.h"

#include <span>
#include <string>

namespace tessaril {

// Message `message` of `catalogue` with `arguments` in place of %1, %2, ... (up
// to %9); a marker without an argument stays as it is, and an argument's own
// text is not read again.
[[nodiscard]] std::string catalogue_message(const Catalogue& catalogue, int message,
                                            std::span<const std::string> arguments = {});

} // namespace tessaril
