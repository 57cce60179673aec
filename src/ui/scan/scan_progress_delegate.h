#pragma once
// Draws the lines of a scan's progress list: a line of a meter that answered (or
// any other line) in blue in one piece; a line of an address that nothing
// answered in red, in two cells: the address in the first, 70 pixels wide, and
// "[NOT FOUND]" in the second.

#include <QColor>
#include <QStyledItemDelegate>

namespace tessaril {

class ScanProgressDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kFirstCellWidth = 70;

    // How a line is drawn: its colour and its cells (one when `second` is empty).
    struct Look {
        QColor colour;
        QString first;
        QString second;
    };
    [[nodiscard]] static Look look_of(const QString& line);

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace tessaril
