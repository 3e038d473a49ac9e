#pragma once

#include <QColor>
#include <QImage>

// Recolours the logo for a palette: every channel becomes the tint's component times
// 0.375 R + 0.7375 G + 0.1375 B of the source pixel (1.25 × the luma weights); alpha stays.
class CrownTint {
public:
    static QImage apply(const QImage& source, const QColor& tint);
};
