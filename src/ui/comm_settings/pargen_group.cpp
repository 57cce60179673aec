/*
 * Builds a foldable group out of a content widget that holds a borderless grid, plus two
 * auto-raised arrow buttons. The buttons only emit signals; the owning dialog answers them by
 * calling set_expanded and then place. place takes the height from the grid for the given width,
 * or from the fixed height. A collapsed group is kCollapsedHeight tall, and its hidden content
 * still gets its geometry.
 */
#include "ui/comm_settings/pargen_group.h"

#include <QGridLayout>
#include <QToolButton>

namespace tessaril {
namespace {

constexpr int kContentLeft = 8;
constexpr int kContentTop = 22;
// Distance from the last control to the group's bottom edge.
constexpr int kBottomGap = 15;
constexpr int kButtonSize = 16;

QToolButton* corner_button(const QString& name, Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setFixedSize(kButtonSize, kButtonSize);
    // Without focus, a click on the arrow leaves the keyboard focus on the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

ParGenGroup::ParGenGroup(const QString& object_name, int fixed_height, QWidget* parent)
    : QGroupBox(parent), content(new QWidget(this)), grid(new QGridLayout(content)),
      Btn_Collapse(corner_button("Btn_Collapse_" + object_name, Qt::UpArrow, this)),
      Btn_Expand(corner_button("Btn_Expand_" + object_name, Qt::DownArrow, this)),
      fixed_height_(fixed_height)
{
    setObjectName(object_name);
    content->setObjectName(object_name + "_Content");
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // The grid never resizes content by itself; place sets the content geometry explicitly.
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setColumnStretch(0, 1);
    connect(Btn_Collapse, &QToolButton::clicked, this, &ParGenGroup::collapse_clicked);
    connect(Btn_Expand, &QToolButton::clicked, this, &ParGenGroup::expand_clicked);
    set_expanded(true);
}

void ParGenGroup::set_expanded(bool expanded)
{
    content->setVisible(expanded);
    Btn_Collapse->setVisible(expanded);
    Btn_Expand->setVisible(!expanded);
}

bool ParGenGroup::expanded() const
{
    // isHidden rather than isVisible, so the answer is right even before the dialog is on screen.
    return !content->isHidden();
}

int ParGenGroup::controls_height(int width) const
{
    const int content_width = width - 2 * kContentLeft;
    // Height-for-width covers controls whose height depends on the width they get.
    return grid->hasHeightForWidth() ? grid->totalHeightForWidth(content_width)
                                     : grid->totalSizeHint().height();
}

int ParGenGroup::place(int left, int top, int width)
{
    const int controls = controls_height(width);
    int height = kCollapsedHeight;
    // Example: with fixed height 0 and controls 100 tall, the group is 22 + 100 + 15 = 137.
    if (expanded())
        height = fixed_height_ > 0 ? fixed_height_ : kContentTop + controls + kBottomGap;
    setGeometry(left, top, width, height);
    content->setGeometry(kContentLeft, kContentTop, width - 2 * kContentLeft, controls);
    // Both buttons share one spot, since only one is shown; for width 296 they sit at x 274.
    const int button_left = width - kButtonSize - 6;
    Btn_Collapse->move(button_left, 3);
    Btn_Expand->move(button_left, 3);
    return height;
}

} // namespace tessaril
