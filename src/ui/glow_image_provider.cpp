/*
 * Passes the id to GlowArt and reports the picture's size; a malformed id gives a null image.
 */
#include "ui/glow_image_provider.h"

#include "ui/glow_art.h"

GlowImageProvider::GlowImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage GlowImageProvider::requestImage(const QString& id, QSize* size, const QSize&) {
    QImage image = GlowArt::fromId(id);
    if (size)
        *size = image.size();
    return image;
}
