#pragma once

#include <QColor>
#include <QImage>

// A soft glow around a rounded rectangle, as a nine-patch picture: the corners are
// radius + glowRadius square, the middle row and column one pixel that stretches. Inside the
// rectangle the colour is whole; outside it fades to nothing over glowRadius.
namespace GlowArt {

QImage render(int radius, int glowRadius, const QColor& color);

// "<radius>/<glow radius>/<aarrggbb>", as a picture's address names it; empty when malformed.
QImage fromId(const QString& id);

inline constexpr int kMaxRadius = 256;

} // namespace GlowArt
