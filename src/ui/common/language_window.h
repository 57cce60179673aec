#pragma once
// A window whose texts come from the message catalogue.

namespace tessaril {

class LanguageWindow {
public:
    virtual ~LanguageWindow() = default;

    // Copies the window's catalogue entries into its caption, labels, buttons and
    // hints; runs at creation and again after every language change.
    virtual void Set_Lang() = 0;
};

} // namespace tessaril
