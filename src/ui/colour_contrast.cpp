/*
 * Measures contrast between colours and shifts a colour's lightness until it can be read.
 * luminance feeds ratio, and worst takes the lowest ratio over a list; readable and darkenedBehind
 * try one lightness after another against worst, stopping at the first that passes. Alpha plays no
 * part in the measuring, so a translucent colour is first flattened with over.
 */
#include "ui/colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace ColourContrast {

namespace {

// Small enough that a colour moves by at most one step of 8-bit lightness past the threshold.
constexpr double kStep = 0.002;

// Undoes the sRGB curve, since luminance is a sum of linear light.
double channel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double worst(const QColor& colour, const QList<QColor>& others) {
    // 21 is the highest ratio there is, black on white: 1.05 / 0.05. An empty list therefore
    // passes any real minimum.
    double least = 21;
    for (const QColor& other : others)
        least = std::min(least, ratio(colour, other));
    return least;
}

QColor withLightness(const QColor& colour, double lightness) {
    const QColor moved = QColor::fromHslF(colour.hslHueF(), colour.hslSaturationF(),
                                          std::clamp(lightness, 0.0, 1.0));
    // Judged as it will be drawn: eight bits a channel.
    return QColor(moved.red(), moved.green(), moved.blue(), colour.alpha());
}

} // namespace

double luminance(const QColor& colour) {
    const QColor c = colour.toRgb();
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double ratio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor over(const QColor& colour, const QColor& background) {
    const double a = colour.alphaF();
    const QColor c = colour.toRgb(), b = background.toRgb();
    auto mix = [a](int top, int bottom) {
        // A channel of 200 at alpha 0.2 over 100 gives 40 + 80 = 120; the result is opaque.
        return static_cast<int>(std::lround(top * a + bottom * (1 - a)));
    };
    return QColor(mix(c.red(), b.red()), mix(c.green(), b.green()), mix(c.blue(), b.blue()));
}

QColor readable(const QColor& colour, const QList<QColor>& backgrounds, double minimum) {
    if (backgrounds.isEmpty() || worst(colour, backgrounds) >= minimum)
        return colour;
    // The nearest lightness, lighter or darker, that reads on every background.
    const double from = colour.lightnessF();
    // Distance grows in both directions at once, so the first hit is the nearest; at equal
    // distance the darker one wins.
    for (double delta = kStep; delta <= 1 + kStep; delta += kStep) {
        for (const double l : {from - delta, from + delta}) {
            if (l < 0 || l > 1)
                continue;
            const QColor moved = withLightness(colour, l);
            if (worst(moved, backgrounds) >= minimum)
                return moved;
        }
    }
    // No lightness of this hue passes, so the better of black and white is taken, even if it falls
    // short too.
    return worst(Qt::black, backgrounds) > worst(Qt::white, backgrounds) ? QColor(Qt::black)
                                                                         : QColor(Qt::white);
}

QColor darkenedBehind(const QColor& background, const QList<QColor>& texts, double minimum) {
    if (worst(background, texts) >= minimum)
        return background;
    for (double l = background.lightnessF(); l >= 0; l -= kStep) {
        const QColor moved = withLightness(background, l);
        if (worst(moved, texts) >= minimum)
            return moved;
    }
    // Reached when even the darkest step fails; lightness 0 is black, with the background's alpha
    // kept.
    return withLightness(background, 0);
}

} // namespace ColourContrast
