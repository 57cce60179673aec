#pragma once
// Text colours and the link look of labels, set through the palette and the
// font: a style sheet per label would bring the style-sheet engine into every
// window, which costs more to create and to paint than the whole label.

#include <QColor>

class QLabel;
class QWidget;

namespace tessaril {

// `widget` draws its text in `colour`.
void set_text_colour(QWidget& widget, const QColor& colour);

// `label` looks like a web link: blue and underlined.
void look_like_link(QLabel& label);

} // namespace tessaril
