#include "ui/mbus_network/left_opening_combo.h"

#include <QAbstractItemView>

namespace tessaril {

void LeftOpeningCombo::showPopup()
{
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    const int right = mapToGlobal(rect().topRight()).x();
    if (popup->width() > width())
        popup->move(right - popup->width() + 1, popup->y());
}

} // namespace tessaril
