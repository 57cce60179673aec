#pragma once
// A label (text or picture) that reports a left click, for pictures and texts
// that act as links.

#include <QLabel>

namespace tessaril {

class ClickableLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace tessaril
