#pragma once

#include <QQuickImageProvider>

// Serves the soft glows of tiles and panels: "<radius>/<glow radius>/<aarrggbb>" (GlowArt).
// Drawn on the CPU once per look and kept in the picture cache, so a screen needs no shader
// effect for its shadows.
class GlowImageProvider : public QQuickImageProvider {
public:
    GlowImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
