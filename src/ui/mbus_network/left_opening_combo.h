#pragma once
// A long drop-down list: it opens on at most maxVisibleItems() rows and scrolls,
// whatever the style (some styles open a list as tall as the screen), and when
// it is wider than its box it opens towards the left: its right edge stays on the
// box's right edge, so long item texts do not run off the window.

#include <QComboBox>

namespace tessaril {

class LeftOpeningCombo final : public QComboBox {
    Q_OBJECT
public:
    explicit LeftOpeningCombo(QWidget* parent = nullptr);

    void showPopup() override;
};

} // namespace tessaril
