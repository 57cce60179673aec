/*
 * Sets text colour through the palette's WindowText and Text roles, covering widgets that draw
 * with either role. The link look adds an underlined font.
 */
#include "ui/common/label_look.h"

#include <QLabel>
#include <QPalette>

namespace tessaril {

void set_text_colour(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget.setPalette(palette);
}

void look_like_link(QLabel& label)
{
    set_text_colour(label, Qt::blue);
    QFont font = label.font();
    font.setUnderline(true);
    label.setFont(font);
}

} // namespace tessaril
