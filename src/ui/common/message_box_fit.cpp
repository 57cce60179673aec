/*
 * Keeps a QMessageBox within the screen. It finds the text label by Qt's internal object name, and
 * when the wrapped text is too tall or too wide it moves the label into a scroll area in the same
 * grid cell. The limits come from the box's screen, else the primary screen, else a fixed size.
 */
#include "ui/common/message_box_fit.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace tessaril {
namespace {

// The largest text area: two thirds of the screen's free height, and a width
// a reader's eye can follow.
constexpr int kHeightShare = 3;
constexpr int kLongestLine = 760;

QSize text_limit(const QMessageBox& box)
{
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    // For example, a 1920 x 1040 free area gives min(760, 1280) = 760 wide and 1040 * 2 / 3 = 693
    // high.
    return {std::min(kLongestLine, free.width() * 2 / kHeightShare), free.height() * 2 / kHeightShare};
}

} // namespace

void fit_to_screen(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    // If the box lacks the expected label or grid layout, it is left as it is.
    if (!label || !grid)
        return;
    const QSize limit = text_limit(box);
    label->setWordWrap(true);
    const int height = label->heightForWidth(limit.width());
    if (height <= limit.height() && label->sizeHint().width() <= limit.width())
        return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    auto* scroll = new QScrollArea(&box);
    scroll->setObjectName(QStringLiteral("SA_Message"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(label);
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    // The width adds the scroll bar so the wrapped text keeps the full limit width. The height is
    // the text's own height when that is shorter than the limit.
    scroll->setFixedSize(limit.width() + bar, std::min(height, limit.height()));
    grid->addWidget(scroll, row, column, rows, columns);
}

} // namespace tessaril
