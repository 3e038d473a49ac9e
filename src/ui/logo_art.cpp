/*
 * Paints the crown from vector shapes in a fixed space of 400 by 300 units. render() chooses the
 * pixel size, clears the image and scales the painter before it calls drawCrown(), so the shapes
 * need only the natural coordinates.
 */
#include "ui/logo_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

void drawCrown(QPainter& p) {
    // The gradient is laid out in painter coordinates, not per shape, so body, band and balls
    // share one continuous shading from top to bottom.
    QLinearGradient gold(0, 30, 0, 270);
    gold.setColorAt(0.0, QColor(0xFF, 0xEB, 0xB5));
    gold.setColorAt(0.45, QColor(0xD9, 0xA9, 0x3E));
    gold.setColorAt(1.0, QColor(0x8C, 0x64, 0x17));
    const QPen rim(QColor(0x6E, 0x4C, 0x0E), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    QPainterPath body;
    body.moveTo(70, 215);
    body.lineTo(46, 92);
    body.lineTo(132, 160);
    body.lineTo(200, 58);
    body.lineTo(268, 160);
    body.lineTo(354, 92);
    body.lineTo(330, 215);
    body.closeSubpath();
    p.setPen(rim);
    p.setBrush(gold);
    p.drawPath(body);

    p.drawRoundedRect(QRectF(62, 214, 276, 46), 12, 12);
    for (const auto& [x, y, r] :
         {std::tuple{46.0, 84.0, 17.0}, {200.0, 46.0, 20.0}, {354.0, 84.0, 17.0}}) {
        p.drawEllipse(QPointF(x, y), r, r);
    }

    // Three stones on the band.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8C, 0x64, 0x17));
    for (double x : {130.0, 200.0, 270.0})
        p.drawEllipse(QPointF(x, 237), 9, 9);
    p.setBrush(QColor(255, 255, 255, 150));
    for (double x : {127.0, 197.0, 267.0})
        p.drawEllipse(QPointF(x, 234), 3, 3);
}

} // namespace

QImage LogoArt::render(const QSize& requested) {
    // A height of 150 gives a width of 150 * 400 / 300 = 200. The width counts only without a
    // positive height; a width of 1 would give a height of 0, which qMax raises to 1 to avoid a
    // null image.
    QSize size = kNaturalSize;
    if (requested.height() > 0)
        size = QSize(qMax(1, requested.height() * kNaturalSize.width() / kNaturalSize.height()),
                     requested.height());
    else if (requested.width() > 0)
        size = QSize(requested.width(),
                     qMax(1, requested.width() * kNaturalSize.height() / kNaturalSize.width()));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(double(size.width()) / kNaturalSize.width(),
                  double(size.height()) / kNaturalSize.height());
    drawCrown(painter);
    return image;
}
