#include "ui/scan/scan_progress_delegate.h"

#include "core/scan/scan_progress_text.h"

#include <QApplication>
#include <QPainter>

namespace tessaril {

ScanProgressDelegate::Look ScanProgressDelegate::look_of(const QString& line)
{
    const QString mark = QString::fromUtf8(kNotFoundMark.data(),
                                           static_cast<qsizetype>(kNotFoundMark.size()));
    if (!line.contains(mark))
        return {QColor(Qt::blue), line, QString()};
    // The cells part at the first "[", even where the address has one of its own.
    const qsizetype bracket = line.indexOf('[');
    return {QColor(Qt::red), line.left(bracket).trimmed(),
            line.mid(std::max<qsizetype>(bracket - 1, 0)).trimmed()};
}

void ScanProgressDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    // The row's background and selection, then the text in its own colour.
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

    const Look look = look_of(index.data(Qt::DisplayRole).toString());
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
    painter->save();
    painter->setPen(look.colour);
    painter->setFont(item.font);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextSingleLine;
    if (look.second.isEmpty()) {
        painter->drawText(text, flags, look.first);
    } else {
        // The cells are measured from the row's left edge.
        const int parting = option.rect.left() + kFirstCellWidth;
        QRect first = text;
        first.setRight(parting - 1);
        QRect second = text;
        second.setLeft(parting);
        painter->drawText(first, flags, look.first);
        painter->drawText(second, flags, look.second);
    }
    painter->restore();
}

} // namespace tessaril
