#pragma once
// Message boxes whose text can grow (the notes of a recovery, a long list of
// problems) keep to the screen: past a height the text scrolls inside the box.

class QMessageBox;

namespace tessaril {

// Puts the text of `box` into a scroll area when it would make the box taller
// or wider than about two thirds of the available screen; a short text is left
// as it is. Call before the box is shown.
void fit_to_screen(QMessageBox& box);

} // namespace tessaril
