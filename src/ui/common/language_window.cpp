/*
 * Makes a named, parentless button whose catalogue text follows the language and which focus never
 * makes the default.
 */
#include "ui/common/language_window.h"

#include <QPushButton>

namespace tessaril {

QPushButton* CatalogueWindow::text_button(const char* name, int message, QSize minimum)
{
    auto* made = new QPushButton;
    made->setObjectName(name);
    made->setAutoDefault(false);
    made->setMinimumSize(minimum);
    texts_.show(made, message);
    return made;
}

} // namespace tessaril
