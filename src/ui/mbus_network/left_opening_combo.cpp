#include "ui/mbus_network/left_opening_combo.h"

#include <QAbstractItemView>
#include <QProxyStyle>

namespace tessaril {
namespace {

// The application's style, except that a drop-down list is a plain scrolling list
// of maxVisibleItems() rows rather than a menu as tall as its items.
class BoundedListStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

LeftOpeningCombo::LeftOpeningCombo(QWidget* parent) : QComboBox(parent)
{
    // The box owns its style, which follows the application's.
    auto* style = new BoundedListStyle;
    style->setParent(this);
    setStyle(style);
}

void LeftOpeningCombo::showPopup()
{
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    const int right = mapToGlobal(rect().topRight()).x();
    if (popup->width() > width())
        popup->move(right - popup->width() + 1, popup->y());
}

} // namespace tessaril
