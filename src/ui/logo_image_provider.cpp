/*
 * Chooses the picture by the id's prefix: a word id returns early with its own drawing, while a
 * crown id recolours the finished emblem.
 */
#include "ui/logo_image_provider.h"

#include "ui/app_palette.h"
#include "ui/crown_tint.h"
#include "ui/logo_art.h"
#include "ui/word_mark_art.h"

LogoImageProvider::LogoImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage LogoImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    if (id.startsWith(QLatin1String("word/"))) {
        QImage word = WordMarkArt::fromId(id.mid(5), requestedSize);
        if (size)
            *size = word.size();
        return word;
    }
    // An id with neither prefix, not just "logo", gets the plain emblem.
    QImage image = LogoArt::render(requestedSize);
    if (id.startsWith(QLatin1String("crown/"))) {
        const AppPalette& palette = AppPalette::byId(id.mid(6));
        if (palette.id != QLatin1String("gold"))
            image = CrownTint::apply(image, palette.accentLight());
    }
    // Read from the finished picture, because an empty request still yields the natural size.
    if (size)
        *size = image.size();
    return image;
}
