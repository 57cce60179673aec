#pragma once
// A drop-down list wider than its box opens towards the left: its right edge
// stays on the box's right edge, so long item texts do not run off the window.

#include <QComboBox>

namespace tessaril {

class LeftOpeningCombo final : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override;
};

} // namespace tessaril
