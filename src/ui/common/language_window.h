#pragma once
// A window that follows the language: its texts are set at creation and again
// after every language change.

#include "ui/common/window_texts.h"

#include <QString>

namespace tessaril {

class Catalogue;

class LanguageWindow {
public:
    virtual ~LanguageWindow() = default;

    // Copies the window's texts into its caption, labels, buttons and hints; runs
    // at creation and again after every language change.
    virtual void Set_Lang() = 0;
};

// A window whose texts come from the message catalogue.
class CatalogueWindow : public LanguageWindow {
protected:
    explicit CatalogueWindow(const Catalogue& catalogue) : catalogue_(catalogue) {}

    // Catalogue message `message` in the language of the moment.
    [[nodiscard]] QString text(int message) const { return catalogue_text(catalogue_, message); }

    // Copies the window's table of (control, message) pairs from the catalogue.
    void apply_texts() const { texts_.apply(catalogue_); }

    const Catalogue& catalogue_;
    // The controls whose text is one catalogue message; Set_Lang applies them.
    WindowTexts texts_;
};

} // namespace tessaril
