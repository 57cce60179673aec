/*
 * Draws the shell's icons and the About picture in code. badge paints a 40-pixel transparent
 * square with a filled circle of the given colour, then sets a white, round-capped 4-pixel pen and
 * a white brush before handing the painter to a sign lambda, so the info, options and close icons
 * differ only in colour and sign. product_picture paints its 81 by 81 module picture directly,
 * with no shared helper.
 */
#include "ui/shell/shell_pictures.h"

#include <QPainter>
#include <QPainterPath>


namespace tessaril {
namespace {

constexpr int kIconSize = 40;

// A round badge of `colour` with room for a white sign drawn by `sign`.
template <typename Sign>
QIcon badge(const QColor& colour, Sign sign)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The one-pixel inset keeps the antialiased rim inside the pixmap: the circle spans 1 to 39 of
    // 40.
    painter.drawEllipse(QRectF(1, 1, kIconSize - 2, kIconSize - 2));
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::white);
    // The sign draws in pixmap coordinates with the centre at (20, 20), already using the white
    // pen and brush.
    sign(painter);
    return QIcon(pixmap);
}

} // namespace

QIcon info_icon()
{
    return badge(QColor(40, 110, 190), [](QPainter& p) {
        p.drawLine(QPointF(20, 18), QPointF(20, 30));
        // Dropping the pen makes the dot a plain filled circle of radius 2.6, not one swollen by
        // the 4-pixel outline.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(20, 11.5), 2.6, 2.6);
    });
}

QIcon options_icon()
{
    return badge(QColor(110, 118, 128), [](QPainter& p) {
        // A cog: eight teeth around a ring.
        p.setPen(Qt::NoPen);
        for (int tooth = 0; tooth < 8; ++tooth) {
            p.save();
            // Each tooth moves the origin to the centre and turns by tooth times 45 degrees, so
            // eight teeth cover the full turn; save and restore undo the turn before the next one.
            p.translate(20, 20);
            p.rotate(tooth * 45.0);
            // The tooth spans 8 to 14 pixels from the centre, so it overlaps the ring's outer edge
            // at 10.
            p.drawRect(QRectF(-2.5, -14, 5, 6));
            p.restore();
        }
        QPainterPath ring;
        ring.addEllipse(QPointF(20, 20), 10, 10);
        // With the path's default odd-even fill, the inner circle cuts a hole of radius 4 out of
        // the radius-10 disc.
        ring.addEllipse(QPointF(20, 20), 4, 4);
        p.drawPath(ring);
    });
}

QIcon close_icon()
{
    return badge(QColor(200, 50, 50), [](QPainter& p) {
        p.drawLine(QPointF(13, 13), QPointF(27, 27));
        p.drawLine(QPointF(27, 13), QPointF(13, 27));
    });
}

QPixmap product_picture()
{
    QPixmap pixmap(81, 81);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A DIN-rail module: grey housing, green terminal blocks, status lights.
    p.setPen(QPen(QColor(90, 96, 104), 1.5));
    p.setBrush(QColor(222, 226, 232));
    p.drawRoundedRect(QRectF(14, 6, 53, 69), 5, 5);
    p.setBrush(QColor(0, 140, 80));
    p.drawRect(QRectF(18, 9, 45, 10));
    p.drawRect(QRectF(18, 62, 45, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 64, 70));
    for (int screw = 0; screw < 4; ++screw) {
        // The four screws sit at x 24, 35, 46 and 57, in the upper and the lower terminal block.
        p.drawEllipse(QPointF(24 + screw * 11, 14), 2.5, 2.5);
        p.drawEllipse(QPointF(24 + screw * 11, 67), 2.5, 2.5);
    }
    p.setBrush(QColor(40, 110, 190));
    p.drawRoundedRect(QRectF(22, 27, 37, 16), 2, 2);
    const QColor lights[] = {QColor(60, 200, 80), QColor(240, 180, 30), QColor(220, 60, 60)};
    for (int light = 0; light < 3; ++light) {
        p.setBrush(lights[light]);
        // The three lights sit at x 28, 40 and 52.
        p.drawEllipse(QPointF(28 + light * 12, 52), 3, 3);
    }
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    // The text uses the blue panel's rectangle, so it is centred on the panel.
    p.drawText(QRectF(22, 27, 37, 16), Qt::AlignCenter, "M-Bus");
    return pixmap;
}

} // namespace tessaril
