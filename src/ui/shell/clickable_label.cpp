/*
 * Emits clicked when a left-button release lands inside the label, after QLabel's own handling.
 */
#include "ui/shell/clickable_label.h"

#include <QMouseEvent>

namespace tessaril {

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace tessaril
