#pragma once

#include <QColor>
#include <QList>

// Text contrast as the web accessibility guidelines measure it (relative luminance of sRGB).
namespace ColourContrast {

// The least ratio body text needs against its background (level AA).
inline constexpr double kText = 4.5;

double luminance(const QColor& colour);
double ratio(const QColor& a, const QColor& b);
// colour painted at its own alpha over an opaque background.
QColor over(const QColor& colour, const QColor& background);
// colour with its lightness moved, up or down, only as far as needed to
// reach minimum against every background; colour itself when it already does.
QColor readable(const QColor& colour, const QList<QColor>& backgrounds, double minimum = kText);
// background darkened only as far as needed for every text colour to reach minimum on it.
QColor darkenedBehind(const QColor& background, const QList<QColor>& texts, double minimum = kText);

} // namespace ColourContrast
