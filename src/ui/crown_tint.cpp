/*
 * Scales the tint by each pixel's brightness, on a converted copy of the source, with colour not
 * premultiplied by alpha.
 */
#include "ui/crown_tint.h"

#include <algorithm>
#include <cmath>

QImage CrownTint::apply(const QImage& source, const QColor& tint) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const double tr = tint.redF(), tg = tint.greenF(), tb = tint.blueF();
    // The weights add up to 1.25, so white gives a level of 318.75 and bright tints need the cap
    // at 255.
    auto clamp = [](double v) { return static_cast<int>(std::clamp(std::lround(v), 0L, 255L)); };
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const double level = 0.375 * qRed(p) + 0.7375 * qGreen(p) + 0.1375 * qBlue(p);
            line[x] = qRgba(clamp(tr * level), clamp(tg * level), clamp(tb * level), qAlpha(p));
        }
    }
    return image;
}
