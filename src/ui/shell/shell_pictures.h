#pragma once
// The pictures of the shell's windows, drawn rather than loaded so that the
// program needs no picture files besides the flags.

#include <QIcon>
#include <QPixmap>

namespace tessaril {

// The icons of the main window's information, options and close buttons.
QIcon info_icon();
QIcon options_icon();
QIcon close_icon();

// The converter as About shows it, 81 x 81.
QPixmap product_picture();

} // namespace tessaril
