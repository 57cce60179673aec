#pragma once
// The frame the configurator's dialogs share: the title panel on top, the
// dialog's own controls, and OK and Cancel at the bottom right.

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace tessaril {

class TitlePanel;

struct DialogFrame {
    TitlePanel* title;
    QVBoxLayout* body;  // the dialog's own controls go here
    QPushButton* ok;
    QPushButton* cancel;
    QHBoxLayout* buttons;  // the bottom row: a stretch, then OK and Cancel
};

// Lays out `dialog` as a fixed-size dialog of `width` x `height` with a title panel
// showing `software_code`; OK is the default button and accepts nothing by itself.
DialogFrame frame_dialog(QDialog& dialog, int width, int height, const QString& software_code);

} // namespace tessaril
