#pragma once
// Enter in an edit box that belongs to a button of its own.

class QAbstractButton;
class QLineEdit;

namespace tessaril {

// Makes Enter (Return or the keypad's Enter) in `edit` click `button` instead of
// the dialog's default button.
void enter_clicks(QLineEdit* edit, QAbstractButton* button);

} // namespace tessaril
