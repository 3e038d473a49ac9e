/*
 * Draws a glow pixel by pixel: the distance from a rounded rectangle decides how much of the
 * colour's alpha a pixel keeps. fromId parses and checks an id, then hands its values to render,
 * which clamps them again for direct callers.
 */
#include "ui/glow_art.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

QImage GlowArt::render(int radius, int glowRadius, const QColor& color) {
    radius = std::clamp(radius, 0, kMaxRadius);
    glowRadius = std::clamp(glowRadius, 0, kMaxRadius);
    const int corner = radius + glowRadius;
    // Radius 16 and glow 8 give corners of 24 and a side of 49; the clamps cap the side at 1025.
    const int side = 2 * corner + 1;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    const double alpha = color.alphaF();
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            // Distance from the pixel's centre to the rounded rectangle: its middle pixel is the
            // straight part of the edges, its corners circles of the radius.
            const double dx = std::max(0.0, std::abs(x + 0.5 - side / 2.0) - 0.5);
            const double dy = std::max(0.0, std::abs(y + 0.5 - side / 2.0) - 0.5);
            const double outside = std::max(0.0, std::hypot(dx, dy) - radius);
            double strength = 1;
            // Without a glow the edge is hard, and this test keeps the division below from
            // dividing by zero.
            if (glowRadius > 0) {
                // Soft from the edge on, as a blurred shadow is.
                const double left = 1 - std::clamp(outside / glowRadius, 0.0, 1.0);
                // Halfway through the glow, left is 0.5 and the strength 0.25.
                strength = left * left;
            } else if (outside > 0) {
                strength = 0;
            }
            const double a = alpha * strength;
            // The format is premultiplied, so the colour channels are scaled by a as well as the
            // alpha.
            line[x] = qRgba(qRound(color.red() * a), qRound(color.green() * a),
                            qRound(color.blue() * a), qRound(255 * a));
        }
    }
    return image;
}

QImage GlowArt::fromId(const QString& id) {
    const QStringList parts = id.split(u'/');
    if (parts.size() != 3)
        return {};
    bool radiusOk = false, glowOk = false;
    const int radius = parts[0].toInt(&radiusOk);
    const int glow = parts[1].toInt(&glowOk);
    const QColor color(u'#' + parts[2]);
    // A radius beyond kMaxRadius is refused here, not clamped as in render.
    if (!radiusOk || !glowOk || !color.isValid() || radius < 0 || glow < 0 || radius > kMaxRadius ||
        glow > kMaxRadius)
        return {};
    return render(radius, glow, color);
}
